// fusedec --rom, end to end: random combinational designs of every device
// and mode, read out as a ROM reader would read the chip (the images made
// here from the designs' own logic, once with the data lines pulled high and
// once pulled low), must give equations that reproduce every driven bit and
// drive each pin exactly where the chip drove it, at every address; and the
// readings and wirings that must be refused are, with no output.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_logic.h"
#include "devices/device_test_names.h"
#include "devices/test_fuses.h"
#include "jedec/fuse_map.h"
#include "jedec/jedec_read.h"
#include "tests/design_fixtures.h"
#include "tests/message_lines.h"
#include "tests/program_runner.h"
#include "tests/rom_images.h"

using fusekit::devices::all_devices;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::logic_of;
using fusekit::devices::mode_fuses;
using fusekit::devices::named_device;
using fusekit::devices::output_cell;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::put_row;
using fusekit::devices::set_cell;

using fusekit::problem;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::map_of_fuses;
using fusekit::jedec::read_jedec;
using fusekit::fitter::design_literal;
using fusekit::fitter::design_output;
using fusekit::fitter::design_term;

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;
const std::string FUSEASM = FUSEASM_PATH;
const std::string JEDCONV = JEDCONV_PATH;

// Whether every cell of the design is a data pin or never driven, so that
// the equations of the data pins are the whole design.
bool only_data_cells(const device_logic& logic, const std::vector<int>& data_pins)
{
    for (const cell_logic& cell : logic.cells)
        if (std::find(data_pins.begin(), data_pins.end(), cell.pin) == data_pins.end() &&
            (cell.kind != CELL_COMBINATIONAL || cell.enable != ENABLE_NEVER))
            return false;
    return true;
}

using reading = rom_images;

std::string pin_list(const std::vector<int>& pins)
{
    std::string text;
    for (int pin : pins)
        text += (text.empty() ? "" : ",") + std::to_string(pin);
    return text;
}

std::string wiring_of(const reading& r)
{
    return rom_wiring_text(r);
}

bool term_holds(const design_term& term, const std::vector<int>& address_pins, size_t address)
{
    if (term.kind != PRODUCT_TERM)
        return term.kind == PRODUCT_TRUE;
    for (const design_literal& literal : term.literals) {
        // A pin on no address line is held low while the chip is read (an
        // output-enable pin, say).
        const auto line = std::find(address_pins.begin(), address_pins.end(), literal.pin);
        const bool level = line != address_pins.end() && (address >> (line - address_pins.begin()) & 1);
        if (level == literal.complemented)
            return false;
    }
    return true;
}

// The first place where the printed equations differ from the reading, or "".
std::string difference(const reading& r, const std::string& equations, bool two_readings)
{
    const fusekit::fitter::design plan = design_of(equations);
    const size_t words = size_t{1} << r.address_pins.size();
    const size_t bytes = (r.data_pins.size() + 7) / 8;
    for (size_t d = 0; d < r.data_pins.size(); ++d) {
        const int pin = r.data_pins[d];
        auto output = std::find_if(plan.outputs.begin(), plan.outputs.end(),
                                   [pin](const design_output& o) { return o.pin == pin; });
        if (output == plan.outputs.end())
            return "no lines for pin " + std::to_string(pin);
        for (size_t a = 0; a < words; ++a) {
            const bool high = r.high[a * bytes + d / 8] >> (d % 8) & 1;
            const bool low = r.low[a * bytes + d / 8] >> (d % 8) & 1;
            const bool driven = !two_readings || high == low;
            const bool enabled = !output->has_enable || term_holds(output->enable, r.address_pins, a);
            if (enabled != driven)
                return "pin " + std::to_string(pin) + " enable at address " + std::to_string(a);
            if (!driven)
                continue;
            bool sum = false;
            for (const design_term& term : output->sum)
                sum = sum || term_holds(term, r.address_pins, a);
            const bool level = output->active_low ? !sum : sum;
            if (level != high)
                return "pin " + std::to_string(pin) + " level at address " + std::to_string(a);
        }
    }
    return "";
}

class RomReadingOfEveryDevice : public ::testing::TestWithParam<const device*> {};

TEST_P(RomReadingOfEveryDevice, GivesEquationsThatMatchEveryAddress)
{
    const device& dev = *GetParam();
    std::mt19937 random(static_cast<unsigned>(dev.name.size() * 7907 + dev.name.back()));
    int checked = 0;
    int assembled_count = 0;
    for (const device_mode& mode : dev.modes) {
        const std::vector<int> address_pins = dedicated_inputs(mode);
        if (address_pins.empty())
            continue;
        for (int round = 0; round < 2; ++round) {
            const std::vector<uint8_t> fuses = design_over(dev, mode, address_pins, 5, random);
            const device_logic logic = logic_of(dev, fuses);
            const std::vector<int> data_pins = combinational_outputs(logic, address_pins);
            if (data_pins.empty())
                continue;
            const reading r = read_chip(logic, address_pins, data_pins);
            scratch_dir dir;
            dir.write("high.bin", r.high);
            dir.write("low.bin", r.low);
            const std::string device_word = "--device=" + dev.name;
            const run_result both = run_program(
                FUSEDEC, {device_word, "--rom=" + wiring_of(r), "--rom-low=low.bin", "high.bin"}, dir.path());
            ASSERT_EQ(both.status, 0) << dev.name << " " << mode.name << "\n" << both.output;
            EXPECT_EQ(difference(r, both.output, true), "") << dev.name << " " << mode.name << "\n" << both.output;
            // The fitter places no OR-array terms yet: an FPLA's equations are
            // checked at every address above, not assembled.
            if (only_data_cells(logic, data_pins) && dev.or_array.terms == 0) {
                // The equations assemble as they stand into the design's logic.
                dir.write("design.map", map_of_fuses(fuses));
                dir.write("rom.eqn", both.output);
                const run_result design = run_program(JEDCONV, {device_word, "design.map", "design.jed"}, dir.path());
                ASSERT_EQ(design.status, 0) << design.output << design.errors;
                const run_result assembled = run_program(FUSEASM, {device_word, "rom.eqn", "rom.jed"}, dir.path());
                ASSERT_EQ(assembled.status, 0) << assembled.output << assembled.errors << both.output;
                const run_result same =
                    run_program(JEDCONV, {"--compare", device_word, "design.jed", device_word, "rom.jed"}, dir.path());
                EXPECT_EQ(same.status, 0) << dev.name << " " << mode.name << "\n" << same.output << same.errors;
                ++assembled_count;
            }
            const run_result one = run_program(FUSEDEC, {device_word, "--rom=" + wiring_of(r), "high.bin"}, dir.path());
            ASSERT_EQ(one.status, 0) << dev.name << " " << mode.name << "\n" << one.output;
            EXPECT_EQ(difference(r, one.output, false), "") << dev.name << " " << mode.name << "\n" << one.output;
            ++checked;
        }
    }
    if (checked == 0) {
        // A device of registers alone, or of outputs it cannot show on a
        // reader's lines: a reading of its outputs is refused.
        const device_mode& mode = dev.modes.front();
        const std::vector<int> address_pins = dedicated_inputs(mode);
        const int data_pin = mode.cells.front().pin;
        scratch_dir dir;
        dir.write("high.bin", std::string(size_t{1} << address_pins.size(), '\0'));
        const run_result refused = run_program(
            FUSEDEC, {"--device=" + dev.name, "--rom=" + pin_list(address_pins) + ":" + std::to_string(data_pin), "high.bin"},
            dir.path());
        EXPECT_EQ(refused.status, 1);
        bool registers = std::all_of(mode.cells.front().configs.begin(), mode.cells.front().configs.end(),
                                     [](const cell_config& how) { return how.kind != CELL_COMBINATIONAL; });
        EXPECT_NE(refused.output.find(registers ? "is a register's output"
                                                : "has pin " + std::to_string(data_pin) + " combinational"),
                  std::string::npos)
            << refused.output;
    }
}

std::string device_test_name(const ::testing::TestParamInfo<const device*>& info)
{
    return info.param->name;
}

INSTANTIATE_TEST_SUITE_P(Devices, RomReadingOfEveryDevice, ::testing::ValuesIn(all_devices()), device_test_name);

// The largest wiring of a 24-pin part: a 22V10 read on 21 address lines
// (its eleven inputs, its clock pin and nine I/O pins left undriven) and one
// data line, 2^21 words, proven at every one of them.
TEST(RomReading, TheLargestWiringOfA24PinPart)
{
    const device& dev = named_device("PAL22V10");
    const device_mode& mode = dev.modes.front();
    std::vector<int> address_pins = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    std::vector<uint8_t> fuses = mode_fuses(dev, mode.name);
    std::mt19937 random(2121);
    for (const output_cell& cell : mode.cells)
        set_cell(dev, &fuses, cell.pin, 1, cell.pin == 23 ? 1 : 0);  // combinational
    for (const output_cell& cell : mode.cells) {
        put_row(dev, &fuses, cell.first_row, cell.pin == 23 ? "true" : "false");
        for (int i = 1; i < cell.rows; ++i) {
            std::string row = "false";
            if (cell.pin == 23) {
                row.clear();
                for (int k = 0; k < 4 + i % 3; ++k)
                    row += (k ? " " : "") + std::string(random() % 2 ? "~" : "") +
                           std::to_string(address_pins[random() % address_pins.size()]);
            }
            put_row(dev, &fuses, cell.first_row + i, row);
        }
    }
    const reading r = read_chip(logic_of(dev, fuses), address_pins, {23});
    scratch_dir dir;
    dir.write("high.bin", r.high);
    const run_result out = run_program(FUSEDEC, {"--device=PAL22V10", "--rom=" + wiring_of(r), "high.bin"}, dir.path());
    ASSERT_EQ(out.status, 0) << out.output;
    EXPECT_EQ(difference(r, out.output, false), "") << out.output;
    // Assembled, the equations are the design.
    dir.write("design.map", map_of_fuses(fuses));
    dir.write("rom.eqn", out.output);
    ASSERT_EQ(run_program(JEDCONV, {"--device=PAL22V10", "design.map", "design.jed"}, dir.path()).status, 0);
    const run_result assembled = run_program(FUSEASM, {"--device=PAL22V10", "rom.eqn", "rom.jed"}, dir.path());
    ASSERT_EQ(assembled.status, 0) << assembled.output << assembled.errors;
    const run_result same =
        run_program(JEDCONV, {"--compare", "--device=PAL22V10", "design.jed", "--device=PAL22V10", "rom.jed"}, dir.path());
    EXPECT_EQ(same.status, 0) << same.output << same.errors;
}

// The shipped readings are the example decoder's chip, read as they say.
TEST(RomReading, TheExampleReadingsAreTheDecodersChip)
{
    jedec_fuses file;
    problem error;
    ASSERT_TRUE(read_jedec(read_file(SOURCE_DIR "/examples/decoder_pal16l8.jed"), &file, &error)) << fusekit::problem_text(error);
    const rom_images images = read_chip(logic_of(named_device("PAL16L8"), file.fuses),
                                        {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13}, {19, 18, 17, 16, 15, 14, 12});
    EXPECT_EQ(read_file(SOURCE_DIR "/examples/decoder_pal16l8_high.bin"), images.high);
    EXPECT_EQ(read_file(SOURCE_DIR "/examples/decoder_pal16l8_low.bin"), images.low);
}

// A PAL16L8 read on four address lines (pins 1 to 4) and two data lines:
// pin 19 low while pins 1 and 2 are high, pin 18 low while pin 3 or pin 4
// is high, and pin 18 undriven wherever pin 4 is high.
std::string pal16l8_image(bool pulled_high)
{
    std::string image;
    for (int a = 0; a < 16; ++a) {
        const bool d0 = !((a & 1) && (a & 2));
        bool d1 = !((a & 4) || (a & 8));
        if (a & 8)
            d1 = pulled_high;
        image += static_cast<char>(d0 | d1 << 1);
    }
    return image;
}

TEST(RomReading, TwoReadingsGiveTheEnablesAndHeaderNamesThePins)
{
    scratch_dir dir;
    dir.write("high.bin", pal16l8_image(true));
    dir.write("low.bin", pal16l8_image(false));
    dir.write("pins.h", "#define A0 1\n#define A1 2\n#define A2 3\n#define OE_N 4\n#define SEL 19\n#define BUS 18\n");
    const run_result r = run_program(FUSEDEC, {"--rom-low=low.bin", "--device=PAL16L8", "--rom=A0,A1,A2,OE_N:SEL,BUS",
                                               "-pins.h", "high.bin", "eq.txt"}, dir.path());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("eq.txt"), "#include \"pins.h\"\n\n"
                                  "SEL cs = true\n~SEL = A0 A1\n\n"
                                  "BUS cs = ~OE_N\n~BUS = A2\n\n");
    // One reading: every output taken as always driven, pin 18 high where
    // it was not driven.
    const run_result one = run_program(FUSEDEC, {"--device=PAL16L8", "--rom=1,2,3,4:19,18", "high.bin"}, dir.path());
    EXPECT_EQ(one.output, "19 cs = true\n~19 = 1 2\n\n18 cs = true\n~18 = 3 ~4\n\n");
}

TEST(RomReading, ASumLongerThanTheCellIsPrintedWithAWarning)
{
    // Parity of eight inputs: 128 terms, where a PAL16L8 cell has 7 rows.
    std::string image;
    for (int a = 0; a < 256; ++a) {
        int ones = 0;
        for (int i = 0; i < 8; ++i)
            ones += a >> i & 1;
        image += static_cast<char>(ones % 2);
    }
    scratch_dir dir;
    dir.write("parity.bin", image);
    const run_result r = run_program(FUSEDEC, {"--device=PAL16L8", "--rom=1,2,3,4,5,6,7,8:19", "parity.bin", "eq.txt"},
                                     dir.path());
    EXPECT_EQ(r.output, warning_line("(0)", "Pin 19 needs 128 terms, and its cell in the PAL16L8 has 7 rows for them"));
    EXPECT_EQ(r.status, 0);
    const std::string equations = dir.read("eq.txt");
    EXPECT_EQ(std::count(equations.begin(), equations.end(), '\n'), 1 + 128 + 1);
    // An FPLA's terms are shared among its outputs: they are counted so.
    const run_result fpla = run_program(FUSEDEC, {"--device=82S153", "--rom=1,2,3,4,5,6,7,8:19", "parity.bin"},
                                        dir.path());
    EXPECT_EQ(fpla.output.substr(0, fpla.output.find('\a') + 1),
              warning_line("(0)", "The outputs need 128 shared terms, and the 82S153's OR array has 32"));
    EXPECT_EQ(fpla.status, 0);
}

// Each wiring or reading that must be refused: the message, status 1, and
// the output file left as it was.
struct refusal {
    const char* name;
    std::vector<std::string> words;  // before the image and the output
    std::string high;
    std::string low;  // a second reading, when not empty
    std::string message;
};

std::vector<refusal> refusals()
{
    const std::string image(16, '\0');
    return {
        {"NoDevice", {"--rom=1,2,3,4:19"}, image, "", "--rom needs --device=NAME: the device the chip is"},
        {"WithVerilog", {"--device=PAL16L8", "--verilog", "--rom=1,2,3,4:19"}, image, "",
         "--rom and --verilog cannot be given together: a reading gives equations, not fuses"},
        {"LowWithoutRom", {"--device=PAL16L8", "--rom-low=low.bin"}, image, image,
         "--rom-low needs --rom=WIRING: how the chip was wired to the reader"},
        {"NoColon", {"--device=PAL16L8", "--rom=1,2,3,4"}, image, "",
         "The wiring '1,2,3,4' is not of the form A0,A1,...:D0,D1,..."},
        {"EmptyPin", {"--device=PAL16L8", "--rom=1,,3,4:19"}, image, "", "Empty pin in the wiring's address lines"},
        {"UnknownName", {"--device=PAL16L8", "--rom=1,2,3,CLK:19"}, image, "",
         "Pin 'CLK' of the wiring is neither a number nor a name the header gives"},
        {"PinTwice", {"--device=PAL16L8", "--rom=1,2,3,4:19,4"}, image, "", "Pin 4 is wired twice"},
        {"PowerPin", {"--device=PAL16L8", "--rom=1,2,10,4:19"}, image, "", "Pin 10 of the PAL16L8 is a power pin"},
        {"NoSuchPin", {"--device=PAL16L8", "--rom=1,2,3,4:21"}, image, "", "The PAL16L8 has no pin 21"},
        {"InputOnData", {"--device=PAL16L8", "--rom=1,2,3,4:5"}, image, "",
         "Pin 5 of the PAL16L8 is no output: it cannot be on a data line"},
        {"OutputOnAddress", {"--device=PAL16L8", "--rom=1,2,3,19:18"}, image, "",
         "The array of the PAL16L8 cannot read pin 19: it cannot be on an address line"},
        {"Register", {"--device=PAL16R4", "--rom=2,3,4,5:17"}, image, "",
         "Pin 17 of the PAL16R4 is a register's output: a register's state cannot be read as a ROM, "
         "only combinational outputs"},
        {"WrongSize", {"--device=PAL16L8", "--rom=1,2,3,4,5:19"}, image, "",
         "high.bin has 16 bytes; the wiring reads 32 (2^k words of the data lines' bytes)"},
        {"TwoBytesAWord", {"--device=PAL22V10", "--rom=2,3,4,5:14,15,16,17,18,19,20,21,22"}, image, "",
         "high.bin has 16 bytes; the wiring reads 32 (2^k words of the data lines' bytes)"},
        {"ReadingsOfTwoSizes", {"--device=PAL16L8", "--rom=1,2,3,4:19", "--rom-low=low.bin"}, image,
         std::string(32, '\0'), "low.bin has 32 bytes; the wiring reads 16 (2^k words of the data lines' bytes)"},
        {"LowAboveHigh", {"--device=PAL16L8", "--rom=1,2,3,4:19", "--rom-low=low.bin"}, image,
         std::string(5, '\0') + '\1' + std::string(10, '\0'),
         "At address 0x5, data line D0 reads 0 pulled high and 1 pulled low, which no output gives"},
        // Driven at addresses 0 and 3 only: between them, 1 and 2 would be
        // driven too by any one term.
        {"EnableOfNoTerm", {"--device=PAL16L8", "--rom=1,2:19", "--rom-low=low.bin"}, std::string("\0\1\1\0", 4),
         std::string(4, '\0'),
         "high.bin: pin 19 is driven at addresses that no one enable term gives: not at 0x1, which lies between "
         "addresses where it is"},
    };
}

void PrintTo(const refusal& c, std::ostream* out)
{
    *out << c.name;
}

class RomRefusal : public ::testing::TestWithParam<refusal> {};

TEST_P(RomRefusal, SaysWhyAndLeavesTheOutput)
{
    const refusal& c = GetParam();
    scratch_dir dir;
    dir.write("high.bin", c.high);
    if (!c.low.empty())
        dir.write("low.bin", c.low);
    dir.write("eq.txt", "old\n");
    std::vector<std::string> words = c.words;
    words.push_back("high.bin");
    words.push_back("eq.txt");
    const run_result r = run_program(FUSEDEC, words, dir.path());
    EXPECT_EQ(r.output, fatal_line("(0)", c.message));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("eq.txt"), "old\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, RomRefusal, ::testing::ValuesIn(refusals()),
                         [](const ::testing::TestParamInfo<refusal>& info) { return std::string(info.param.name); });

}  // namespace
