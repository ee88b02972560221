// jedconv with every device, run as a user would: each device's fuse map goes
// to its JEDEC file and back; each one's -g file is in the mode its cells
// call for and --compare finds it equal to the source; --compare names the
// first difference of two files and ends with the status that tells equal
// from different from unreadable; and every refusal says why, ends with its
// status and leaves an existing output as it was.
#include "devices/device_test_names.h"
#include "devices/test_device_cases.h"
#include "devices/test_fuses.h"
#include "jedec/fuse_map.h"
#include "tests/program_runner.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_case;
using fusekit::devices::device_mode;
using fusekit::devices::every_device_case;
using fusekit::devices::fuse_field;
using fusekit::devices::mode_fuses;
using fusekit::devices::named_device;
using fusekit::devices::put_cell;
using fusekit::devices::random_fuses;
using fusekit::devices::set_cell;

using fusekit::jedec::map_of_fuses;

namespace {

const std::string JEDCONV = JEDCONV_PATH;

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Runs a shell command line in dir, with "$0" the path of jedconv.
run_result run_shell(const std::string& line, const std::string& dir)
{
    return ::run_shell(line, dir, JEDCONV);
}

// The mode a GAL's SYN and AC0 fuses (JEDEC values) choose, read as the
// data sheets give them and apart from the descriptions' selects: SYN 1 and
// AC0 0 simple, SYN 1 and AC0 1 complex, SYN 0 and AC0 1 registered.
std::string gal_mode_of(const device& gal, const std::vector<uint8_t>& fuses)
{
    struct mode_fuses_of {
        const char* gal;
        size_t syn;
        size_t ac0;
    };
    static const mode_fuses_of GALS[] = {{"GAL16V8", 2192, 2193}, {"GAL20V8", 2704, 2705}};
    for (const mode_fuses_of& one : GALS) {
        if (gal.name != one.gal)
            continue;
        const int syn = fuses[one.syn];
        const int ac0 = fuses[one.ac0];
        return syn == 1 && ac0 == 0 ? "simple" : syn == 1 ? "complex" : ac0 == 1 ? "registered" : "reserved";
    }
    ADD_FAILURE() << "no mode fuses known for the " << gal.name;
    return "";
}

const fuse_field* field_named(const device& dev, const std::string& name)
{
    for (const fuse_field& field : dev.fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

class JedconvEveryDevice : public ::testing::TestWithParam<device_case> {
protected:
    // Random designs of the device in the case's mode, as fuse maps. A mode
    // the device lacks fails the test, which would otherwise check nothing.
    std::vector<std::string> designs() const
    {
        const device& dev = named_device(GetParam().device);
        std::mt19937 random(static_cast<unsigned>(GetParam().device.size() * 31 + GetParam().mode.size()));
        const device_mode& mode = named_mode(dev, GetParam().mode);
        std::vector<std::string> maps;
        for (int i = 0; i < 3; ++i)
            maps.push_back(map_of_fuses(random_fuses(dev, mode, random)));
        return maps;
    }
};

TEST_P(JedconvEveryDevice, MapGoesToItsJedecFileAndBack)
{
    const device& dev = named_device(GetParam().device);
    for (const std::string& map : designs()) {
        scratch_dir dir;
        dir.write("map.bin", map);
        run_result to_jedec = run_program(JEDCONV, {"--device=" + dev.name, "map.bin", "out.jed"}, dir.path());
        ASSERT_EQ(0, to_jedec.status) << to_jedec.errors;
        EXPECT_EQ("", to_jedec.output + to_jedec.errors);
        EXPECT_EQ(0u, dir.read("out.jed").find("\x02Written by jedconv for a " + dev.name + "*\nQP" +
                                               std::to_string(dev.pin_count) + "*\nQF" +
                                               std::to_string(dev.fuse_count) + "*\nF0*\nL0000 "));
        // The name in any letter case, and the option after -g.
        if (!dev.replacement.empty()) {
            run_result to_gal =
                run_program(JEDCONV, {"-g", "--device=" + lower(dev.name), "out.jed", "gal.jed"}, dir.path());
            EXPECT_EQ(0, to_gal.status) << to_gal.errors;
        }
        run_result to_map = run_program(JEDCONV, {"--device=" + lower(dev.name), "out.jed", "back.bin"}, dir.path());
        ASSERT_EQ(0, to_map.status) << to_map.errors;
        EXPECT_EQ("", to_map.output + to_map.errors);
        EXPECT_EQ(map, dir.read("back.bin"));
    }
}

// The devices that have a replacement.
class JedconvReplacement : public JedconvEveryDevice {};

TEST_P(JedconvReplacement, IsInItsModeAndComparesEqual)
{
    const device& dev = named_device(GetParam().device);
    const device& target = named_device(dev.replacement);
    for (const std::string& map : designs()) {
        scratch_dir dir;
        dir.write("map.bin", map);
        run_result to_gal = run_program(JEDCONV, {"--device=" + dev.name, "-g", "map.bin", "gal.jed"}, dir.path());
        ASSERT_EQ(0, to_gal.status) << to_gal.errors;
        EXPECT_EQ("", to_gal.output + to_gal.errors);
        EXPECT_EQ(0u, dir.read("gal.jed").find("\x02Written by jedconv for a " + target.name + "*\nQP" +
                                               std::to_string(target.pin_count) + "*\nQF" +
                                               std::to_string(target.fuse_count) + "*\n"));

        run_result same = run_program(JEDCONV, {"--compare", "--device=" + dev.name, "map.bin", "gal.jed"}, dir.path());
        EXPECT_EQ("map.bin and gal.jed implement the same logic\n", same.output);
        EXPECT_EQ("", same.errors);
        EXPECT_EQ(0, same.status);

        ASSERT_EQ(0, run_program(JEDCONV, {"--device=" + target.name, "gal.jed", "gal.bin"}, dir.path()).status);
        std::string gal = dir.read("gal.bin");
        ASSERT_EQ(static_cast<size_t>(target.fuse_count), gal.size());
        std::vector<uint8_t> fuses(gal.size());
        for (size_t i = 0; i < gal.size(); ++i)
            fuses[i] = gal[i] == 0;  // a map byte 0 is a fuse 1
        if (!GetParam().gal_mode.empty()) {
            EXPECT_EQ(GetParam().gal_mode, gal_mode_of(target, fuses));
        }
        // The UES is the source's where it has one, else 0.
        const fuse_field* signature = field_named(target, "signature");
        const fuse_field* own = field_named(dev, "signature");
        ASSERT_NE(nullptr, signature);
        EXPECT_EQ(own ? map.substr(static_cast<size_t>(own->first), 64) : std::string(64, '\1'),
                  gal.substr(static_cast<size_t>(signature->first), 64));
        if (target.row_disable_first >= 0) {
            EXPECT_EQ(std::string(static_cast<size_t>(target.rows), '\0'),
                      gal.substr(static_cast<size_t>(target.row_disable_first), static_cast<size_t>(target.rows)))
                << "every PTD is 1";
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<device_case>& info)
{
    return info.param.device + (info.param.mode.empty() ? "" : "_" + info.param.mode);
}

// Every mode of every device.
std::vector<device_case> every_mode_case()
{
    std::vector<device_case> cases;
    for (const device* one : all_devices())
        for (const device_mode& mode : one->modes)
            cases.push_back({one->name, mode.name, ""});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Devices, JedconvEveryDevice, ::testing::ValuesIn(every_mode_case()), case_name);
INSTANTIATE_TEST_SUITE_P(Devices, JedconvReplacement, ::testing::ValuesIn(every_device_case()), case_name);

// A PAL16R4 whose register on pin 15 takes pin 2 and the complement of
// register 14, as a map; and the same with register 14 in true form.
std::string counter_map(const std::string& pin_15_row)
{
    const device& r4 = named_device("PAL16R4");
    std::vector<uint8_t> fuses = mode_fuses(r4, "");
    put_cell(r4, &fuses, 15, "", {pin_15_row});
    put_cell(r4, &fuses, 14, "", {"3"});
    return map_of_fuses(fuses);
}

TEST(JedconvCompare, NamesTheFirstDifferenceAndEndsWithItsStatus)
{
    scratch_dir dir;
    dir.write("a.bin", counter_map("2 ~r14"));
    dir.write("b.bin", counter_map("2 r14"));
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16R4", "-g", "a.bin", "a.jed"}, dir.path()).status);

    run_result differ = run_program(JEDCONV, {"--compare", "--device=PAL16R4", "b.bin", "a.jed"}, dir.path());
    EXPECT_EQ("b.bin and a.jed differ: register 15 takes 1 in b.bin and 0 in a.jed at the clock when pin 2=1 and "
              "register 14=0\n",
              differ.output);
    EXPECT_EQ("", differ.errors);
    EXPECT_EQ(1, differ.status);

    // A JEDEC file of 2048 fuses with no device named is read as a PAL16L8,
    // with a warning; a map of 2048 bytes is the PAL16L8's, as it always was.
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16R4", "a.bin", "a-r4.jed"}, dir.path()).status);
    run_result taken = run_program(JEDCONV, {"--compare", "a-r4.jed", "--device=PAL16L8", "a.bin"}, dir.path());
    EXPECT_EQ("a-r4.jed and a.bin implement the same logic\n", taken.output);
    EXPECT_EQ("jedconv: a-r4.jed: warning: 2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; read as a "
              "PAL16L8 (--device=NAME names another)\n",
              taken.errors);
    EXPECT_EQ(0, taken.status);
    run_result named = run_program(JEDCONV, {"--compare", "--device=PAL16R4", "a-r4.jed", "a.jed"}, dir.path());
    EXPECT_EQ("a-r4.jed and a.jed implement the same logic\n", named.output + named.errors);
    EXPECT_EQ(0, named.status);

    run_result from_stdin = run_shell("exec \"$0\" --compare --device=PAL16R4 - a.jed <a.bin", dir.path());
    EXPECT_EQ("standard input and a.jed implement the same logic\n", from_stdin.output + from_stdin.errors);
    EXPECT_EQ(0, from_stdin.status);
}

struct refusal_case {
    const char* name;
    std::vector<std::string> args;  // the input is in.x; a conversion's output out.x
    std::string input;
    std::string errors;  // the whole of standard error
    int status;
};

class JedconvRefuses : public ::testing::TestWithParam<refusal_case> {};

TEST_P(JedconvRefuses, SaysWhyAndLeavesTheOutputAsItWas)
{
    const refusal_case& c = GetParam();
    for (bool output_exists : {true, false}) {
        scratch_dir dir;
        dir.write("in.x", c.input);
        dir.write("other.jed", "design*QF2048*F0*");
        if (output_exists)
            dir.write("out.x", "the old output\n");
        std::set<std::string> before = entries(dir.path());
        run_result run = run_program(JEDCONV, c.args, dir.path());
        EXPECT_EQ(c.status, run.status);
        EXPECT_EQ("", run.output);
        EXPECT_EQ(c.errors, run.errors);
        EXPECT_EQ(before, entries(dir.path())) << "files made or removed";
        if (output_exists) {
            EXPECT_EQ("the old output\n", dir.read("out.x"));
        }
    }
}

// A PAL16C1 whose one sum has nine product terms.
std::string nine_term_c1()
{
    const device& c1 = named_device("PAL16C1");
    std::vector<uint8_t> fuses = mode_fuses(c1, "");
    put_cell(c1, &fuses, 16, "", {"2", "3", "4", "5", "6", "7", "8", "9", "1"});
    return map_of_fuses(fuses);
}

// A GAL16V8 in simple mode whose pin 18 reads pin 19, which a PAL16L8
// cannot read back; as a JEDEC file.
std::string gal_reading_pin_19()
{
    const device& gal = named_device("GAL16V8");
    std::vector<uint8_t> fuses = mode_fuses(gal, "simple");
    set_cell(gal, &fuses, 19, 1, 0);
    put_cell(gal, &fuses, 18, "", {"19"});
    std::string text = "design*\nQF2194*\n";
    for (size_t first = 0; first < fuses.size(); first += 32) {
        text += "L" + std::to_string(first) + " ";
        for (size_t i = first; i < first + 32 && i < fuses.size(); ++i)
            text += static_cast<char>('0' + fuses[i]);
        text += "*\n";
    }
    return text;
}

// Every device of the list, in its order.
std::string known_devices()
{
    std::string names;
    for (const device* one : all_devices())
        names += (names.empty() ? "" : one == all_devices().back() ? " and " : ", ") + one->name;
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, JedconvRefuses,
    ::testing::Values(
        refusal_case{"unknown_device", {"--device=PAL99", "in.x", "out.x"}, std::string(2048, '\0'),
                     "jedconv: unknown device 'PAL99'; the known devices are " + known_devices() + "\n", 2},
        refusal_case{"unknown_device_near_known_ones", {"--device=GAL16V9B-25LP", "in.x", "out.x"},
                     std::string(2048, '\0'),
                     "jedconv: unknown device 'GAL16V9B-25LP' (did you mean GAL16V8?); the known devices are " +
                         known_devices() + "\n",
                     2},
        refusal_case{"unknown_device_compared", {"--compare", "in.x", "--device=", "other.jed"},
                     std::string(2048, '\0'), "jedconv: unknown device ''; the known devices are " + known_devices() + "\n",
                     2},
        refusal_case{"fuse_count_of_another_device", {"--device=GAL16V8", "in.x", "out.x"}, "d*\nQF2048*F0*",
                     "jedconv: in.x: line 2: fuse count 2048 is not the GAL16V8's 2194\n", 1},
        refusal_case{"map_of_another_device", {"--device=PAL10L8", "-g", "in.x", "out.x"}, std::string(2048, '\0'),
                     "jedconv: in.x: fuse map of 2048 bytes is not the PAL10L8's 320\n", 1},
        refusal_case{"map_of_no_device", {"-g", "in.x", "out.x"}, std::string(1000, '\1'),
                     "jedconv: in.x: fuse map of 1000 bytes fits no device\n", 1},
        refusal_case{"reserved_mode", {"--device=PALCE16V8", "in.x", "out.x"}, "d*QF2194*F0*",
                     "jedconv: in.x: PALCE16V8 has SYN 0 and AC0 0, a reserved mode\n", 1},
        refusal_case{"reserved_feedback", {"--device=18CV8", "in.x", "out.x"}, "d*QF2696*F1*L2674 0*",
                     "jedconv: in.x: 18CV8 has B 1, C 0 and D 1 on pin 17, a reserved setting\n", 1},
        refusal_case{"design_that_does_not_fit", {"--device=PAL16C1", "-g", "in.x", "out.x"}, nine_term_c1(),
                     "jedconv: in.x: a GAL16V8 cannot take the place of this PAL16C1: pin 16 needs 9 product terms, "
                     "and a GAL16V8 cell holds 8 in simple mode\n",
                     1},
        refusal_case{"gal_that_no_pal16l8_map_holds", {"in.x", "out.x"}, gal_reading_pin_19(),
                     "jedconv: in.x: a PAL16L8 map cannot hold this GAL16V8: pin 18 reads pin 19, which the array of a "
                     "PAL16L8 does not read; --device=GAL16V8 reads it into the GAL16V8's own map\n",
                     1},
        refusal_case{"xor_registers", {"--device=PAL20X8", "-g", "in.x", "out.x"}, std::string(1600, '\1'),
                     "jedconv: in.x: the kit has no replacement for the PAL20X8: a GAL20V8 cannot take its place "
                     "(pin 15 is an XOR register, which no GAL20V8 cell can be), nor a GAL22V10 (pin 15 is an XOR "
                     "register, which no GAL22V10 cell can be)\n",
                     1},
        refusal_case{"compared_file_unreadable", {"--compare", "in.x", "other.jed"}, "d*QF2048*F0*C1234*",
                     "jedconv: in.x: line 1: fuse checksum is 1234, the fuses sum to 0000\n", 2},
        refusal_case{"compared_file_missing", {"--compare", "other.jed", "none.jed"}, "",
                     "jedconv: other.jed: warning: 2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; read as "
                     "a PAL16L8 (--device=NAME names another)\n"
                     "jedconv: none.jed: cannot open: No such file or directory\n",
                     2},
        refusal_case{"compare_from_standard_input_twice", {"--compare", "-", "-"}, "",
                     "jedconv: standard input ('-') can be read once only\n"
                     "Usage: jedconv [--device=NAME] [-g] [--packed] <input> <output>\n"
                     "       jedconv --compare [--device=NAME] <a> [--device=NAME] <b>\n",
                     2}),
    [](const ::testing::TestParamInfo<refusal_case>& info) { return info.param.name; });

TEST(JedconvWarnings, NameTheDeviceTakenWhereTheChoiceMatters)
{
    scratch_dir dir;
    dir.write("dump.jed", "design*QF2048*F0*");
    // The map of a JEDEC file is its fuses, whichever device it is.
    run_result to_map = run_program(JEDCONV, {"dump.jed", "dump.bin"}, dir.path());
    EXPECT_EQ("", to_map.errors);
    EXPECT_EQ(0, to_map.status);
    // A chip programmed from a guess at the device would do the wrong thing:
    // -g asks for the device, writes nothing and leaves an old file as it was.
    dir.write("gal.jed", "old");
    run_result to_gal = run_program(JEDCONV, {"-g", "dump.jed", "gal.jed"}, dir.path());
    EXPECT_EQ("jedconv: dump.jed: 2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; -g needs "
              "--device=NAME to say which one the file is of\n",
              to_gal.errors);
    EXPECT_EQ(1, to_gal.status);
    EXPECT_EQ("old", dir.read("gal.jed"));
    run_result named = run_program(JEDCONV, {"-g", "--device=PAL16L8", "dump.jed", "gal.jed"}, dir.path());
    EXPECT_EQ("", named.errors);
    EXPECT_EQ(0, named.status);
    // The chip's marking names the same device, and the run says so.
    run_result marked = run_program(JEDCONV, {"-g", "--device=TIBPAL16L8-25CN", "dump.jed", "marked.jed"}, dir.path());
    EXPECT_EQ("jedconv: device 'TIBPAL16L8-25CN' read as PAL16L8\n", marked.errors);
    EXPECT_EQ(0, marked.status);
    EXPECT_EQ(dir.read("gal.jed"), dir.read("marked.jed"));
    // A 2048-byte map is the PAL16L8's, as it always was, with -g too.
    ASSERT_EQ(0, run_program(JEDCONV, {"dump.jed", "dump.bin"}, dir.path()).status);
    run_result from_map = run_program(JEDCONV, {"-g", "dump.bin", "gal2.jed"}, dir.path());
    EXPECT_EQ("", from_map.errors);
    EXPECT_EQ(dir.read("gal.jed"), dir.read("gal2.jed"));

    // A map of another shared size names the device its JEDEC file is written for.
    dir.write("p8.bin", std::string(2056, '\1'));
    run_result p8 = run_program(JEDCONV, {"p8.bin", "p8.jed"}, dir.path());
    EXPECT_EQ("jedconv: p8.bin: warning: 2056 fuses fit the PAL16P8, PAL16RP4, PAL16RP6 and PAL16RP8; read as a "
              "PAL16P8 (--device=NAME names another)\n",
              p8.errors);
    EXPECT_EQ(0u, dir.read("p8.jed").find("\x02Written by jedconv for a PAL16P8*\n"));

    // A GAL16V8's fuses do what a PALCE16V8's do: nothing to warn of.
    dir.write("gal.bin", map_of_fuses(mode_fuses(named_device("GAL16V8"), "complex")));
    run_result gal = run_program(JEDCONV, {"gal.bin", "from-map.jed"}, dir.path());
    EXPECT_EQ("", gal.errors);
    EXPECT_EQ(0, gal.status);
}

// A PAL16L8's output that is always driven: read as one of the registered
// parts, its enable would be a register's term that is always true. The
// warning of the shared count is followed by that hint, and -g, which still
// asks for the device, gives it too.
TEST(JedconvWarnings, SayWhichDeviceTheFusesLookLike)
{
    scratch_dir dir;
    const device& l8 = named_device("PAL16L8");
    std::vector<uint8_t> fuses = mode_fuses(l8, "");
    put_cell(l8, &fuses, 17, "true", {"2 3"});
    dir.write("l8.bin", map_of_fuses(fuses));
    ASSERT_EQ(0, run_program(JEDCONV, {"l8.bin", "l8.jed"}, dir.path()).status);
    const std::string shared = "jedconv: l8.jed: warning: 2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; "
                               "read as a PAL16L8 (--device=NAME names another)\n";
    const std::string hint = "the fuses look like a PAL16L8's: as a PAL16R4, PAL16R6 or PAL16R8, the register of "
                             "pin 17 would take a term that is always true";
    run_result compared = run_program(JEDCONV, {"--compare", "l8.jed", "--device=PAL16L8", "l8.bin"}, dir.path());
    EXPECT_EQ(shared + "jedconv: l8.jed: warning: " + hint + "\n", compared.errors);
    EXPECT_EQ("l8.jed and l8.bin implement the same logic\n", compared.output);
    EXPECT_EQ(0, compared.status);
    run_result to_gal = run_program(JEDCONV, {"-g", "l8.jed", "gal.jed"}, dir.path());
    EXPECT_EQ("jedconv: l8.jed: 2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; -g needs --device=NAME to "
              "say which one the file is of; " +
                  hint + "\n",
              to_gal.errors);
    EXPECT_EQ(1, to_gal.status);
}

TEST(JedconvWarnings, FileOfAnotherSizeTheDeviceReads)
{
    // A 22V10 file with the ATF22V10's power-down fuse, read as a GAL22V10
    // (5892 fuses): the fuse set past its own is named and left out; one
    // without the UES, read as a GAL22V10, gets it as 0.
    scratch_dir dir;
    dir.write("atf.jed", "design*QF5893*F0*L5892 1*");
    run_result longer = run_program(JEDCONV, {"--device=GAL22V10", "atf.jed", "atf.bin"}, dir.path());
    EXPECT_EQ("jedconv: atf.jed: warning: fuses past the GAL22V10's 5892 are set (power-down), which a GAL22V10 has "
              "not: they are left out\n",
              longer.errors);
    EXPECT_EQ(0, longer.status);
    EXPECT_EQ(std::string(5892, '\1'), dir.read("atf.bin"));
    dir.write("pal.jed", "design*QF5828*F1*");
    run_result shorter = run_program(JEDCONV, {"--device=GAL22V10", "pal.jed", "pal.bin"}, dir.path());
    EXPECT_EQ("", shorter.errors);
    EXPECT_EQ(std::string(5828, '\0') + std::string(64, '\1'), dir.read("pal.bin"));
    dir.write("odd.jed", "design*QF5000*F0*");
    run_result odd = run_program(JEDCONV, {"--device=GAL22V10", "odd.jed", "odd.bin"}, dir.path());
    EXPECT_EQ("jedconv: odd.jed: line 1: fuse count 5000 is not the GAL22V10's 5892, 5828 or 5893\n", odd.errors);
    EXPECT_EQ(1, odd.status);
}

// The UES of a GAL is the user's: -g from a part with one keeps it, from a
// part without one writes it 0.
TEST(JedconvReplacement, KeepsTheSourcesSignature)
{
    const std::string ues = "1010010111110000000000000000000000000000000000000000000000000011";
    struct signature_case {
        const char* device;
        std::string file;
        const char* line;  // the signature's line in the replacement
    };
    const signature_case cases[] = {
        {"GAL22V10", "d*QF5892*F0*L5828 " + ues + "*", "L5828 "},
        {"ATF22V10", "d*QF5893*F0*L5828 " + ues + "1*", "L5828 "},
        {"GAL16V8", "d*QF2194*F0*L2056 " + ues + "*L2192 10*", "L2056 "},
        {"GAL20V8", "d*QF2706*F0*L2568 " + ues + "*L2704 10*", "L2568 "},
    };
    for (const signature_case& c : cases) {
        scratch_dir dir;
        dir.write("in.jed", c.file);
        run_result run = run_program(JEDCONV, {"--device=" + std::string(c.device), "-g", "in.jed", "out.jed"}, dir.path());
        EXPECT_EQ(0, run.status) << c.device << ": " << run.errors;
        EXPECT_NE(std::string::npos, dir.read("out.jed").find("\n" + std::string(c.line) + ues + "*\n")) << c.device;
    }
    scratch_dir dir;
    dir.write("in.jed", "d*QF5828*F0*");
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL22V10", "-g", "in.jed", "out.jed"}, dir.path()).status);
    EXPECT_NE(std::string::npos, dir.read("out.jed").find("\nL5828 " + std::string(64, '0') + "*\n"));

    // The ATF22V10's power-down fuse has no place in a GAL22V10: said when
    // set, as the file is still written.
    for (bool set : {true, false}) {
        dir.write("atf.jed", std::string("d*QF5893*F0*L5892 ") + (set ? "1" : "0") + "*");
        run_result run = run_program(JEDCONV, {"--device=ATF22V10", "-g", "atf.jed", "gal.jed"}, dir.path());
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(set ? "jedconv: atf.jed: warning: the ATF22V10's power-down fuse is set, which a GAL22V10 has "
                        "not: it is left out\n"
                      : "",
                  run.errors);
        EXPECT_EQ(0u, dir.read("gal.jed").find("\x02Written by jedconv for a GAL22V10*\nQP24*\nQF5892*\n"));
    }
}

TEST(JedconvWarnings, GalFileWithItsDeviceNamedGivesItsOwnMap)
{
    scratch_dir dir;
    dir.write("gal.jed", gal_reading_pin_19());
    run_result own = run_program(JEDCONV, {"--device=GAL16V8", "gal.jed", "gal.bin"}, dir.path());
    EXPECT_EQ("", own.output + own.errors);
    EXPECT_EQ(0, own.status);
    EXPECT_EQ(2194u, dir.read("gal.bin").size());
    run_result back = run_program(JEDCONV, {"--device=GAL16V8", "gal.bin", "back.jed"}, dir.path());
    EXPECT_EQ(0, back.status);
    run_result same = run_program(JEDCONV, {"--compare", "gal.jed", "back.jed"}, dir.path());
    EXPECT_EQ("gal.jed and back.jed implement the same logic\n", same.output + same.errors);
}

}  // namespace
