// fusedec with a device, end to end: --device and the device list, the
// equations of every kind of cell in the one notation, a JEDEC file read for
// what its fuse count stands for, pins named from a header by their numbers,
// and the inputs that must be refused without an output.
//
// Designs are written in fusedec's own notation, made into fuses by the
// design builder (the same design through a JEDEC file and through a map),
// and the whole output is compared with the design as written.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_test_names.h"
#include "tests/design_builder.h"
#include "tests/design_fixtures.h"
#include "tests/message_lines.h"
#include "tests/program_runner.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::fuse_field;
using fusekit::devices::named_device;

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;

int field_fuse(const device& dev, const std::string& name)
{
    for (const fuse_field& field : dev.fields)
        if (field.name == name)
            return field.first;
    throw std::invalid_argument(dev.name + " has no field " + name);
}

// The lines of unused cells from..to (down), each given by text with "P"
// for its pin: "P cs = false\n~P := false\n\n" and the like.
std::string unused(int from, int to, const std::string& text)
{
    std::string lines;
    for (int pin = from; pin >= to; --pin) {
        std::string one = text;
        for (size_t at; (at = one.find('P')) != std::string::npos;)
            one.replace(at, 1, std::to_string(pin));
        lines += one;
    }
    return lines;
}

struct design_case {
    const char* name;
    const char* device;
    std::string mode;       // the device's mode, "" for a device of one
    std::string equations;  // as fusedec prints them, every cell given
};

void PrintTo(const design_case& c, std::ostream* os)
{
    *os << c.name;
}

class fusedec_device_design : public ::testing::TestWithParam<design_case> {};

// The design comes back as written, from its JEDEC file and from its map.
TEST_P(fusedec_device_design, PrintsTheDesignAsWritten)
{
    const design_case& c = GetParam();
    const device& dev = named_device(c.device);
    const std::vector<uint8_t> fuses = fuses_of(dev, c.equations, c.mode);
    scratch_dir dir;
    dir.write("design.jed", device_jedec(dev, fuses));
    dir.write("design.bin", device_map(fuses));
    for (const char* input : {"design.jed", "design.bin"}) {
        run_result run = run_program(FUSEDEC, {std::string("--device=") + c.device, input}, dir.path());
        EXPECT_EQ(c.equations, run.output) << input;
        EXPECT_EQ(0, run.status) << input;
        EXPECT_EQ("", run.errors) << input;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, fusedec_device_design,
    ::testing::Values(
        // Enable terms of every kind; active low; an output never enabled
        // keeps its live terms; one always driven with no live term is false.
        design_case{"pal16l8", "PAL16L8", {},
                    "19 cs = 2\n~19 = 1 ~3\n~19 = 11 18\n\n"
                    "18 cs = true\n~18 = true\n\n"
                    "17 cs = ~9\n~17 = false\n\n"
                    "16 cs = false\n\n"
                    "15 cs = false\n~15 = 4 5\n\n"
                    "14 cs = false\n\n13 cs = false\n\n12 cs = ~13 14 15 16 17 18\n~12 = 13\n\n"},
        // Registers take their sums at the clock, are enabled by pin 11 low
        // and are read back as their pins; the combinational cells keep
        // their enable terms.
        design_case{"pal16r4", "PAL16R4", {},
                    "19 cs = 2\n~19 = 3 ~17\n\n"
                    "18 cs = false\n\n"
                    "17 cs = ~11\n~17 := 2 ~16\n~17 := 19\n\n"
                    "16 cs = ~11\n~16 := false\n\n"
                    "15 cs = ~11\n~15 := true\n\n"
                    "14 cs = ~11\n~14 := ~14 15\n\n"
                    "13 cs = 9\n~13 = 12\n\n"
                    "12 cs = false\n\n"},
        design_case{"pal16r8", "PAL16R8", {},
                    "19 cs = ~11\n~19 := 2 3 4 5 6 7 8 9\n\n"
                    "18 cs = ~11\n~18 := ~19\n~18 := 18\n\n"
                    "17 cs = ~11\n~17 := false\n\n16 cs = ~11\n~16 := false\n\n"
                    "15 cs = ~11\n~15 := false\n\n14 cs = ~11\n~14 := false\n\n"
                    "13 cs = ~11\n~13 := false\n\n12 cs = ~11\n~12 := 12 ~13\n\n"},
        // A polarity fuse per output: active high where it is blown.
        design_case{"pal16rp4", "PAL16RP4", {},
                    "19 cs = 2\n19 = 3\n\n18 cs = 4\n~18 = 5\n\n"
                    "17 cs = ~11\n17 := 17\n\n16 cs = ~11\n~16 := 16\n\n"
                    "15 cs = ~11\n15 := false\n\n14 cs = ~11\n~14 := false\n\n"
                    "13 cs = false\n\n12 cs = false\n\n"},
        // No enable terms: always driven, so no cs line.
        design_case{"pal10h8", "PAL10H8", {},
                    "19 = 1 2\n19 = ~11\n\n18 = false\n\n17 = true\n\n16 = false\n\n"
                    "15 = 3 ~4 5\n\n14 = false\n\n13 = false\n\n12 = 9\n12 = ~9\n\n"},
        design_case{"pal12p6", "PAL12P6", {},
                    "18 = 19\n\n~17 = 12\n\n16 = false\n\n~15 = false\n\n14 = false\n\n~13 = 1 2 3\n\n"},
        // One sum on two pins: pin 15 shows its complement.
        design_case{"pal16c1", "PAL16C1", {},
                    "16 = 1 ~2\n16 = 19\n~15 = 1 ~2\n~15 = 19\n\n"},
        // Simple mode: outputs always driven, inputs never; pins 15 and 16
        // are always outputs.
        design_case{"gal16v8_simple", "GAL16V8", "simple",
                    "19 = 2 ~3\n19 = 1\n\n18 cs = false\n\n17 cs = false\n\n"
                    "~16 = 18 ~19\n\n~15 = false\n\n"
                    "14 cs = false\n\n~13 = 11\n\n12 cs = false\n\n"},
        // Complex mode: every cell with an enable term, pins 1 and 11 inputs.
        design_case{"gal16v8_complex", "GAL16V8", "complex",
                    "19 cs = 1 11\n~19 = 2\n\n18 cs = true\n18 = ~17\n\n17 cs = false\n\n"
                    "16 cs = false\n\n15 cs = false\n\n14 cs = false\n\n13 cs = false\n\n"
                    "12 cs = 13\n12 = true\n\n"},
        // Registered mode: registers beside combinational cells.
        design_case{"gal16v8_registered", "GAL16V8", "registered",
                    "19 cs = ~11\n~19 := 2 19\n\n18 cs = 3\n18 = 17\n\n"
                    "17 cs = ~11\n17 := ~18\n\n16 cs = false\n\n15 cs = false\n\n"
                    "14 cs = false\n\n13 cs = false\n\n12 cs = ~11\n~12 := false\n\n"},
        // The shared reset and preset reach every register, its pin driven
        // or not, and no combinational cell; a register never driven still
        // shows what it takes, since the array reads it back.
        design_case{"pal22v10", "PAL22V10", {},
                    "23 cs = 2\n~23 := 3 ~4\n~23 ar = 5 6\n~23 sp := 7\n\n"
                    "22 cs = true\n22 = 22 ~23\n\n"
                    "21 cs = 1\n21 := 21\n21 ar = 5 6\n21 sp := 7\n\n" +
                        unused(20, 14, "P cs = false\n~P := false\n~P ar = 5 6\n~P sp := 7\n\n")},
        // XOR registers: the register takes the first sum XOR the second.
        design_case{"pal20x8", "PAL20X8", {},
                    "23 cs = 2\n~23 = 3\n\n" + unused(22, 20, "P cs = ~13\n~P := false\n~P xor := false\n\n") +
                        "19 cs = ~13\n~19 := 2 3\n~19 := 4\n~19 xor := 5\n~19 xor := ~6 19\n\n" +
                        unused(18, 15, "P cs = ~13\n~P := false\n~P xor := false\n\n") + "14 cs = false\n\n"},
        design_case{"gal20v8_registered", "GAL20V8", "registered",
                    "22 cs = ~13\n~22 := 2 22\n\n21 cs = 3\n21 = 20\n\n" +
                        unused(20, 16, "P cs = false\n\n") + "15 cs = ~13\n15 := ~14\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A JEDEC text with its transmission checksum 0000 (not checked), so that
// a test can change a field of it.
std::string unchecked(std::string text)
{
    size_t etx = text.rfind('\x03');
    return text.substr(0, etx + 1) + "0000\n";
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::invalid_argument("no '" + from + "' in the text");
    return text.replace(at, from.size(), to);
}

// The line of a fuse list that begins with first, its line end included.
std::string l_line(const std::string& text, const std::string& first)
{
    size_t at = text.find("\nL" + first + " ");
    return text.substr(at + 1, text.find('\n', at + 1) - at);
}

// The designs the runs read. The device list is built on first use, so
// these are made when the cases are, not while the program starts.
const device& PAL16L8() { return named_device("PAL16L8"); }
const device& GAL16V8() { return named_device("GAL16V8"); }
const device& PAL10L8() { return named_device("PAL10L8"); }

// Pin 19 of a PAL16L8 enabled by pin 2, low while pin 3 is high.
const std::string L8_DESIGN = "19 cs = 2\n~19 = 3\n";
const std::string L8_TEXT = "19 cs = 2\n~19 = 3\n\n18 cs = false\n\n17 cs = false\n\n16 cs = false\n\n"
                            "15 cs = false\n\n14 cs = false\n\n13 cs = false\n\n12 cs = false\n\n";
std::vector<uint8_t> l8_fuses() { return fuses_of(PAL16L8(), L8_DESIGN); }
std::string l8_jedec() { return unchecked(device_jedec(PAL16L8(), l8_fuses())); }
std::string l8_map() { return device_map(l8_fuses()); }
// A GAL16V8 in simple mode.
const std::string GAL_DESIGN = "19 = 2\n18 cs = false\n17 cs = false\n~16 = ~3\n~15 = false\n"
                               "14 cs = false\n13 cs = false\n12 cs = false\n";
const std::string GAL_TEXT = "19 = 2\n\n18 cs = false\n\n17 cs = false\n\n~16 = ~3\n\n~15 = false\n\n"
                             "14 cs = false\n\n13 cs = false\n\n12 cs = false\n\n";
std::vector<uint8_t> gal_fuses() { return fuses_of(GAL16V8(), GAL_DESIGN, "simple"); }
std::string gal_jedec() { return unchecked(device_jedec(GAL16V8(), gal_fuses())); }
const std::string L8_PINS = "#define EN 2\n#define A 3\n#define nY 19\n";
const std::string OLD_OUTPUT = "older equations\n";

// "PAL16L8, PAL16R4, ... and PALCE16V8": every device in the order of the list.
std::string device_list()
{
    std::string names;
    for (const device* one : all_devices())
        names += (names.empty() ? "" : one == all_devices().back() ? " and " : ", ") + one->name;
    return names;
}

struct run_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // made before the run, eq.txt among them
    std::string stdout_text;
    int status;
    std::string output_text;  // what eq.txt holds after the run
};

void PrintTo(const run_case& c, std::ostream* os)
{
    *os << c.name;
}

class fusedec_device_run : public ::testing::TestWithParam<run_case> {};

TEST_P(fusedec_device_run, PrintsExactlyAndLeavesTheOutputAsItSays)
{
    const run_case& c = GetParam();
    scratch_dir dir;
    dir.write("eq.txt", OLD_OUTPUT);
    for (const auto& [name, bytes] : c.files)
        dir.write(name, bytes);
    run_result run = run_program(FUSEDEC, c.args, dir.path());
    EXPECT_EQ(c.stdout_text, run.output);
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(c.output_text, dir.read("eq.txt"));
}

// A run that must end with one fatal message and leave eq.txt as it was.
run_case refused(const char* name, std::vector<std::string> args,
                 std::vector<std::pair<std::string, std::string>> files, const std::string& message)
{
    return run_case{name, std::move(args), std::move(files), fatal_line("(0)", message), 1, OLD_OUTPUT};
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, fusedec_device_run,
    ::testing::Values(
        // A JEDEC file is read as one whatever its length, with or without
        // a device named; a count shared by devices of other logic draws a
        // warning that names them.
        run_case{"jedec_without_device", {"dump.jed", "eq.txt"}, {{"dump.jed", l8_jedec()}},
                 warning_line("(0)", "dump.jed has 2048 fuses, read as PAL16L8; --device=NAME reads it as "
                                     "PAL16R4, PAL16R6 or PAL16R8"),
                 0, L8_TEXT},
        // Where the fuses tell which device they look like, a second warning
        // says so: an output always driven, whose enable would be a register's
        // term on the registered parts.
        run_case{"jedec_without_device_hinted",
                 {"dump.jed", "eq.txt"},
                 {{"dump.jed", unchecked(device_jedec(PAL16L8(), fuses_of(PAL16L8(), "~17 = 2 3\n")))}},
                 warning_line("(0)", "dump.jed has 2048 fuses, read as PAL16L8; --device=NAME reads it as "
                                     "PAL16R4, PAL16R6 or PAL16R8") +
                     warning_line("(0)", "dump.jed: the fuses look like a PAL16L8's: as a PAL16R4, PAL16R6 or PAL16R8, "
                                         "the register of pin 17 would take a term that is always true"),
                 0,
                 "19 cs = false\n\n18 cs = false\n\n17 cs = true\n~17 = 2 3\n\n16 cs = false\n\n15 cs = false\n\n"
                 "14 cs = false\n\n13 cs = false\n\n12 cs = false\n\n"},
        run_case{"jedec_of_a_device_named", {"--device=pal16l8", "dump.jed", "eq.txt"}, {{"dump.jed", l8_jedec()}},
                 "", 0, L8_TEXT},
        run_case{"jedec_of_one_layout_without_device", {"gal.jed", "eq.txt"}, {{"gal.jed", gal_jedec()}}, "", 0,
                 GAL_TEXT},
        run_case{"jedec_of_a_small_pal",
                 {"pal.jed", "eq.txt"},
                 {{"pal.jed", unchecked(device_jedec(PAL10L8(), fuses_of(PAL10L8(), "~19 = 1\n")))}},
                 warning_line("(0)", "pal.jed has 320 fuses, read as PAL10L8; --device=NAME reads it as PAL10H8"), 0,
                 "~19 = 1\n\n~18 = false\n\n~17 = false\n\n~16 = false\n\n~15 = false\n\n"
                 "~14 = false\n\n~13 = false\n\n~12 = false\n\n"},
        run_case{"map_of_a_device_named", {"--device=PAL16L8", "dump.bin", "eq.txt"}, {{"dump.bin", l8_map()}}, "",
                 0, L8_TEXT},
        // A chip's marking names its device, and the run says which.
        run_case{"device_named_by_its_marking", {"--device=PAL16L8A-2CN", "dump.jed", "eq.txt"},
                 {{"dump.jed", l8_jedec()}}, warning_line("(0)", "Device PAL16L8A-2CN read as PAL16L8"), 0, L8_TEXT},
        run_case{"map_longer_than_the_device", {"--device=PAL16L8", "dump.bin", "eq.txt"},
                 {{"dump.bin", l8_map() + std::string(146, '\1')}},
                 warning_line("(0)", "File dump.bin too long. Extra data ignored."), 0, L8_TEXT},
        // Pins named by their numbers, once a JEDEC file has chosen the
        // device too; the include line as always.
        run_case{"header_names_pins_of_a_device_named",
                 {"--device=PAL16L8", "-pins.h", "dump.jed", "eq.txt"},
                 {{"dump.jed", l8_jedec()}, {"pins.h", L8_PINS}},
                 "", 0, "#include \"pins.h\"\n\nnY cs = EN\n~nY = A\n\n" + L8_TEXT.substr(L8_TEXT.find("18 cs"))},
        run_case{"header_names_pins_of_the_device_a_file_chose",
                 {"-pins.h", "dump.jed", "eq.txt"},
                 {{"dump.jed", l8_jedec()}, {"pins.h", L8_PINS}},
                 warning_line("pins.h(4)", "dump.jed has 2048 fuses, read as PAL16L8; --device=NAME reads it as "
                                           "PAL16R4, PAL16R6 or PAL16R8"),
                 0, "#include \"pins.h\"\n\nnY cs = EN\n~nY = A\n\n" + L8_TEXT.substr(L8_TEXT.find("18 cs"))},
        // A macro whose body is a pin number names that pin; one that names
        // a power pin or a pin the device lacks, or is written in the
        // array's numbering, is passed over with a warning. The first in
        // the walk's order (upper case first) names a pin.
        run_case{"header_pins_checked_against_the_device",
                 {"--device=PAL16L8", "-pins.h", "dump.jed", "eq.txt"},
                 {{"dump.jed", l8_jedec()},
                  {"pins.h", "#define VCC 20\n#define GND 10\n#define BIG 21\n#define OLD >3\n"
                             "#define BOTH 5>3\n#define ZERO 0\n#define F(x) 3\n#define TEXT abc\n"
                             "#define nY 19\n#define Y2 19\n#define A +3\n"}},
                 warning_line("pins.h(12)", "'BIG' names pin 21, but the PAL16L8 has 20 pins") +
                     warning_line("pins.h(12)",
                                  "'BOTH' is 5>3 in the array's numbering; name a pin of the PAL16L8 by its number") +
                     warning_line("pins.h(12)", "'GND' names pin 10, a power pin of the PAL16L8") +
                     warning_line("pins.h(12)",
                                  "'OLD' is >3 in the array's numbering; name a pin of the PAL16L8 by its number") +
                     warning_line("pins.h(12)", "'VCC' names pin 20, a power pin of the PAL16L8"),
                 0, "#include \"pins.h\"\n\nY2 cs = 2\n~Y2 = A\n\n" + L8_TEXT.substr(L8_TEXT.find("18 cs"))},

        // Bad input: one fatal message, no output.
        refused("unknown_device", {"--device=PAL99", "dump.jed", "eq.txt"}, {{"dump.jed", l8_jedec()}},
                "Unknown device 'PAL99'; the known devices are " + device_list()),
        refused("unknown_device_near_known_ones", {"--device=PAL16L9", "dump.jed", "eq.txt"},
                {{"dump.jed", l8_jedec()}},
                "Unknown device 'PAL16L9' (did you mean PAL16L8, PAL16L2 or PAL16L6?); the known devices are " + device_list()),
        refused("unknown_marking_near_a_device", {"--device=TIBPAL16L9-25CN", "dump.jed", "eq.txt"},
                {{"dump.jed", l8_jedec()}},
                "Unknown device 'TIBPAL16L9-25CN' (did you mean PAL16L8, PAL16L2 or PAL16L6?); the known devices are " +
                    device_list()),
        refused("empty_device_name", {"--device=", "dump.jed", "eq.txt"}, {{"dump.jed", l8_jedec()}},
                "Unknown device ''; the known devices are " + device_list()),
        refused("count_of_another_device", {"--device=PAL16R4", "gal.jed", "eq.txt"}, {{"gal.jed", gal_jedec()}},
                "gal.jed: line 3: fuse count 2194 is not the PAL16R4's 2048"),
        refused("count_none_of_those_the_device_reads", {"--device=GAL22V10", "gal.jed", "eq.txt"},
                {{"gal.jed", gal_jedec()}}, "gal.jed: line 3: fuse count 2194 is not the GAL22V10's 5892, 5828 or 5893"),
        refused("count_of_no_device", {"odd.jed", "eq.txt"}, {{"odd.jed", replaced(l8_jedec(), "QF2048", "QF2047")}},
                "odd.jed: line 3: fuse count 2047 fits no device"),
        refused("jedec_cut_short", {"cut.jed", "eq.txt"}, {{"cut.jed", l8_jedec().substr(0, 400)}},
                "cut.jed: line 1: STX has no ETX after it"),
        refused("fuse_checksum_wrong", {"sum.jed", "eq.txt"},
                {{"sum.jed", replaced(l8_jedec(), "\nC07E7*", "\nC07E8*")}},
                "sum.jed: line 69: fuse checksum is 07E8, the fuses sum to 07E7"),
        refused("transmission_checksum_wrong", {"sum.jed", "eq.txt"},
                {{"sum.jed", l8_jedec().substr(0, l8_jedec().size() - 5) + "1234\n"}},
                "sum.jed: line 70: transmission checksum is 1234, the file sums to EB63"),
        refused("fuses_left_undefined", {"undef.jed", "eq.txt"},
                {{"undef.jed", replaced(replaced(l8_jedec(), "F0*\n", ""), l_line(l8_jedec(), "0064"), "")}},
                "undef.jed: fuse 64 is not defined by an F or L field"),
        refused("gal_reserved_mode", {"gal.jed", "eq.txt"},
                {{"gal.jed", unchecked(device_jedec(GAL16V8(), [] {
                      std::vector<uint8_t> fuses = gal_fuses();
                      fuses[static_cast<size_t>(field_fuse(GAL16V8(), "SYN"))] = 0;
                      return fuses;
                  }()))}},
                "gal.jed: GAL16V8 has SYN 0 and AC0 0, a reserved mode"),
        refused("reserved_feedback", {"--device=18CV8", "cv8.jed", "eq.txt"}, {{"cv8.jed", "d*QF2696*F1*L2674 0*"}},
                "cv8.jed: 18CV8 has B 1, C 0 and D 1 on pin 17, a reserved setting"),
        refused("map_shorter_than_the_device", {"--device=GAL16V8", "dump.bin", "eq.txt"}, {{"dump.bin", l8_map()}},
                "File dump.bin too short"),
        refused("map_byte_neither_0_nor_1", {"--device=PAL16L8", "dump.bin", "eq.txt"},
                {{"dump.bin", replaced(l8_map(), std::string(1, '\1'), std::string(1, '\2'))}},
                "dump.bin: byte " + std::to_string(l8_map().find('\1')) + " of the fuse map is 2, not 0 or 1")),
    [](const auto& info) { return std::string(info.param.name); });

// A 22V10 file with fuses set past the named part's own (the ATF22V10's
// power-down fuse, a UES read as a PAL22V10): a warning names the field,
// and the equations are those of the same file without it.
TEST(fusedec_device_foreign_fuses, WarnAndDecodeAsWithout)
{
    struct foreign_case {
        const char* device;
        std::string file, without;
        std::string field;
        int own;
    };
    const foreign_case cases[] = {
        {"GAL22V10", "d*QF5893*F0*L5892 1*", "d*QF5893*F0*", "power-down", 5892},
        {"PAL22V10", "d*QF5892*F0*L5830 1*", "d*QF5892*F0*", "signature", 5828},
        {"PAL22V10", "d*QF5893*F0*L5830 1*L5892 1*", "d*QF5893*F0*", "signature, power-down", 5828},
    };
    for (const foreign_case& c : cases) {
        scratch_dir dir;
        dir.write("with.jed", c.file);
        dir.write("without.jed", c.without);
        std::string device = "--device=" + std::string(c.device);
        run_result with = run_program(FUSEDEC, {device, "with.jed", "with.txt"}, dir.path());
        run_result without = run_program(FUSEDEC, {device, "without.jed", "without.txt"}, dir.path());
        EXPECT_EQ(warning_line("(0)", "with.jed: fuses past the " + std::string(c.device) + "'s " +
                                          std::to_string(c.own) + " are set (" + c.field + "), which a " +
                                          c.device + " has not: they are left out"),
                  with.output);
        EXPECT_EQ("", without.output);
        EXPECT_EQ(0, with.status);
        EXPECT_EQ(dir.read("without.txt"), dir.read("with.txt"));
        EXPECT_NE("", dir.read("with.txt"));
    }
}

// A device named with nothing to decode lists the devices too; a header is
// read first, and its pins checked against the device.
TEST(FusedecDeviceList, ADeviceAloneListsTheDevices)
{
    scratch_dir dir;
    dir.write("pins.h", "#define VCC 20\n");
    const std::string help = run_program(FUSEDEC, {"--help"}, dir.path()).output;
    run_result alone = run_program(FUSEDEC, {"--device=gal16v8"}, dir.path());
    EXPECT_EQ(help, alone.output);
    EXPECT_EQ(0, alone.status);
    run_result header = run_program(FUSEDEC, {"--device=gal16v8", "-pins.h"}, dir.path());
    EXPECT_EQ(warning_line("pins.h(2)", "'VCC' names pin 20, a power pin of the GAL16V8") + help, header.output);
    EXPECT_EQ(0, header.status);
    // Without a device a lone header gives the usage line alone, as always.
    run_result plain = run_program(FUSEDEC, {"-pins.h"}, dir.path());
    EXPECT_EQ("Usage: fusedec [-<header>] <input> [<output>]\n", plain.output);
}

}  // namespace
