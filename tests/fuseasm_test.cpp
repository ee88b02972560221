// fuseasm end to end: the shipped examples assembled again from what fusedec
// prints of them, byte for byte, and for the other devices their cells can
// go to; random designs of every device and mode carried round through
// fusedec and back; the header language in the equations; and every refusal
// with its whole message, its status and no output.
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_test_names.h"
#include "jedec/jedec_read.h"
#include "tests/design_builder.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_mode;
using fusekit::devices::named_device;

using fusekit::problem;
using fusekit::problem_text;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::read_jedec;

namespace {

const std::string FUSEASM = FUSEASM_PATH;
const std::string FUSEDEC = FUSEDEC_PATH;
const std::string JEDCONV = JEDCONV_PATH;
const std::string EXAMPLES = SOURCE_DIR "/examples";

// What jedconv --compare says of two files of the devices named.
std::string comparison(const std::string& a, const std::string& a_device, const std::string& b,
                       const std::string& b_device, const std::string& dir)
{
    run_result run = run_program(JEDCONV, {"--compare", "--device=" + a_device, a, "--device=" + b_device, b}, dir);
    return run.output + run.errors;
}

struct example_case {
    const char* name;
    const char* device;
    std::vector<const char*> others;  // other devices whose cells take the design
};

const example_case EXAMPLE_CASES[] = {
    {"counter", "PAL16R4", {"GAL16V8", "PALCE16V8"}},
    {"decoder_pal16l8", "PAL16L8", {"GAL16V8"}},
    {"stepper_pal16r8", "PAL16R8", {"GAL16V8"}},
    {"glue_pal20l8", "PAL20L8", {"GAL20V8"}},
    {"dram_pal22v10", "PAL22V10", {"GAL22V10", "ATF22V10", "PALCE22V10"}},
};

class FuseasmExample : public ::testing::TestWithParam<example_case> {};

// Decoded with its header, the example assembles into its own file again:
// the equations fusedec prints say everything the file does.
TEST_P(FuseasmExample, WhatFusedecPrintsAssemblesIntoTheSameFile)
{
    const example_case& c = GetParam();
    scratch_dir dir;
    const std::string name = c.name;
    run_result printed =
        run_program(FUSEDEC, {std::string("--device=") + c.device, "-" + name + ".h", name + ".jed"}, EXAMPLES);
    ASSERT_EQ(0, printed.status) << printed.output;
    dir.write("printed.eqn", printed.output);
    // The #include line names the header as fusedec was given it: from the
    // examples' folder.
    run_result run =
        run_program(FUSEASM, {std::string("--device=") + c.device, dir.file("printed.eqn"), dir.file("again.jed")},
                    EXAMPLES);
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.errors);
    EXPECT_EQ("", run.output);
    EXPECT_EQ(read_file(EXAMPLES + "/" + name + ".jed"), dir.read("again.jed"));
}

// The same equations for another device that has the cells: proven, and
// jedconv finds the two files alike.
TEST_P(FuseasmExample, AssemblesForAnotherDeviceWithTheCells)
{
    const example_case& c = GetParam();
    scratch_dir dir;
    const std::string name = c.name;
    for (const char* other : c.others) {
        SCOPED_TRACE(other);
        run_result run = run_program(FUSEASM, {std::string("--device=") + other, name + ".eqn", dir.file("other.jed")},
                                     EXAMPLES);
        ASSERT_EQ(0, run.status) << run.errors;
        EXPECT_EQ(EXAMPLES + "/" + name + ".jed and " + dir.file("other.jed") + " implement the same logic\n",
                  comparison(EXAMPLES + "/" + name + ".jed", c.device, dir.file("other.jed"), other, dir.path()));
    }
}

// Assembled for the GAL that jedconv -g writes in the PAL's place, the
// equations give the fuses of that replacement: the fitter chooses the mode
// and the cells as jedconv does.
TEST_P(FuseasmExample, GivesTheFusesOfJedconvsReplacement)
{
    const example_case& c = GetParam();
    const device& gal = named_device(named_device(c.device).replacement);
    scratch_dir dir;
    const std::string name = c.name;
    ASSERT_EQ(0, run_program(FUSEASM, {"--device=" + gal.name, name + ".eqn", dir.file("asm.jed")}, EXAMPLES).status);
    ASSERT_EQ(0, run_program(JEDCONV, {std::string("--device=") + c.device, "-g", name + ".jed", dir.file("g.jed")},
                             EXAMPLES)
                     .status);
    jedec_fuses assembled, replaced;
    problem error;
    ASSERT_TRUE(read_jedec(dir.read("asm.jed"), &assembled, &error)) << problem_text(error);
    ASSERT_TRUE(read_jedec(dir.read("g.jed"), &replaced, &error)) << problem_text(error);
    EXPECT_EQ(replaced.fuses, assembled.fuses);
}

INSTANTIATE_TEST_SUITE_P(Examples, FuseasmExample, ::testing::ValuesIn(EXAMPLE_CASES),
                         [](const ::testing::TestParamInfo<example_case>& info) { return std::string(info.param.name); });

class FuseasmRoundTrip : public ::testing::TestWithParam<const device*> {};

// Random fuses of every mode of the device: fusedec's equations of them
// assemble into a file that does the same, and fusedec's equations of that
// file assemble into the same bytes again.
TEST_P(FuseasmRoundTrip, DecodedEquationsAssembleIntoTheSameLogic)
{
    const device& dev = *GetParam();
    const std::string named = "--device=" + dev.name;
    std::mt19937 rng(104729 + static_cast<unsigned>(dev.name.size() * 131 + dev.name.back()));
    scratch_dir dir;
    for (const device_mode& mode : dev.modes) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(dev.name + " " + mode.name + " trial " + std::to_string(trial));
            dir.write("random.jed", device_jedec(dev, random_design(dev, mode, false, 0, rng)));
            run_result printed = run_program(FUSEDEC, {named, "random.jed", "random.eqn"}, dir.path());
            ASSERT_EQ(0, printed.status) << printed.output;
            run_result first = run_program(FUSEASM, {named, "random.eqn", "first.jed"}, dir.path());
            ASSERT_EQ(0, first.status) << first.errors << dir.read("random.eqn");
            EXPECT_EQ("random.jed and first.jed implement the same logic\n",
                      comparison("random.jed", dev.name, "first.jed", dev.name, dir.path()));
            ASSERT_EQ(0, run_program(FUSEDEC, {named, "first.jed", "first.eqn"}, dir.path()).status);
            run_result second = run_program(FUSEASM, {named, "first.eqn", "second.jed"}, dir.path());
            ASSERT_EQ(0, second.status) << second.errors;
            EXPECT_EQ(dir.read("first.jed"), dir.read("second.jed"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, FuseasmRoundTrip, ::testing::ValuesIn(devices_assembled_from_equations()),
                         [](const ::testing::TestParamInfo<const device*>& info) { return info.param->name; });

// The equations are read as a header: names, conditionals, comments, a
// macro of several literals, continuation lines and an included file all
// give the fuses of the plain equations.
TEST(FuseasmInput, ReadsTheEquationsAsAHeader)
{
    scratch_dir dir;
    dir.write("plain.eqn", "19 cs = ~9\n~19 = ~1 ~2 ~3 7\n~18 = 1 2\n~18 = ~4\n");
    dir.write("pins.h", "#define A15 1\n#define A14 2\n#define MREQ_N 3\n#define RFSH_N 7\n#define ROMDIS 9\n"
                        "#define ROM_SEL 19\n");
    dir.write("dressed.eqn", "#include \"pins.h\"\n"
                             "/* the ROM, its select\n   floating while ROMDIS is high */\n"
                             "ROM_SEL cs = ~ROMDIS   // the enable\n"
                             "#define MEMORY ~MREQ_N RFSH_N\n"
                             "~ROM_SEL = ~A15 ~A14 MEMORY\n"
                             "#if 0\n~17 = 5\n#else\n~18 = A15 \\\n  A14\n#endif\n"
                             "#ifdef NOWHERE\n~16 = 5\n#endif\n"
                             "#define A4 4\n~18 = ~A4\n#undef A4\n");
    ASSERT_EQ(0, run_program(FUSEASM, {"--device=PAL16L8", "plain.eqn", "plain.jed"}, dir.path()).status);
    run_result run = run_program(FUSEASM, {"--device=PAL16L8", "dressed.eqn", "dressed.jed"}, dir.path());
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(dir.read("plain.jed"), dir.read("dressed.jed"));
    EXPECT_EQ("Written by fuseasm for a PAL16L8*", dir.read("plain.jed").substr(1, 33));
}

// A sum of more terms than the cell has rows is minimized, and one of the
// polarity a cell cannot show is complemented: proven, and doing what the
// same lines do on a device that holds them as written.
TEST(FuseasmFitting, MinimizesAndComplementsWhatDoesNotFitAsWritten)
{
    const struct {
        const char* what;
        const char* device;
        const char* equations;
        const char* peer;  // a device that holds the lines as written, or the same device
        const char* peer_equations;  // the lines the peer takes: the same, or written as fitted
        const char* printed;  // what fusedec prints of the pin's lines
    } cases[] = {
        {"nine terms into seven rows", "PAL16L8",
         "~18 = 1 2\n~18 = 1 ~2\n~18 = 3 4\n~18 = 3 ~4\n~18 = 5 6\n~18 = ~5 6\n~18 = 7\n~18 = 8 9\n~18 = 8 ~9\n",
         "PAL16L8", "~18 = 1\n~18 = 3\n~18 = 6\n~18 = 7\n~18 = 8\n",
         "18 cs = true\n~18 = 1\n~18 = 3\n~18 = 6\n~18 = 7\n~18 = 8\n"},
        {"active high on an active low cell", "PAL16L8", "19 = 1 2\n19 = 3\n", "PAL16P8", nullptr,
         "19 cs = true\n~19 = ~1 ~3\n~19 = ~2 ~3\n"},
        {"a register of the other polarity", "PAL16R4", "17 cs = ~11\n17 := 2 3\n", "PAL16R4",
         "17 cs = ~11\n~17 := ~2\n~17 := ~3\n", "17 cs = ~11\n~17 := ~2\n~17 := ~3\n"},
        {"a 22V10 cell's sixteen terms into eight rows", "PAL22V10",
         "~23 := 2 3 4 5\n~23 := 2 3 4 ~5\n~23 := 2 3 ~4 5\n~23 := 2 3 ~4 ~5\n~23 := 2 ~3 4 5\n~23 := 2 ~3 4 ~5\n"
         "~23 := 2 ~3 ~4 5\n~23 := 2 ~3 ~4 ~5\n~23 := 6 7\n~23 := 6 ~7\n~23 := 8 9\n~23 := 8 ~9\n~23 := 10 11\n"
         "~23 := 10 ~11\n~23 := 13 14\n~23 := 13 ~14\n",
         "GAL22V10", nullptr, "23 cs = true\n~23 := 2\n~23 := 6\n~23 := 8\n~23 := 10\n~23 := 13\n"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        scratch_dir dir;
        dir.write("d.eqn", one.equations);
        dir.write("peer.eqn", one.peer_equations ? one.peer_equations : one.equations);
        run_result run = run_program(FUSEASM, {std::string("--device=") + one.device, "d.eqn", "d.jed"}, dir.path());
        ASSERT_EQ(0, run.status) << run.errors;
        run_result peer =
            run_program(FUSEASM, {std::string("--device=") + one.peer, "peer.eqn", "peer.jed"}, dir.path());
        ASSERT_EQ(0, peer.status) << peer.errors;
        EXPECT_EQ("d.jed and peer.jed implement the same logic\n",
                  comparison("d.jed", one.device, "peer.jed", one.peer, dir.path()));
        run_result printed = run_program(FUSEDEC, {std::string("--device=") + one.device, "d.jed"}, dir.path());
        EXPECT_NE(std::string::npos, printed.output.find(one.printed)) << printed.output;
    }
}

// With --packed the fuses go out in MAME's packed form, as jedconv writes
// it of the JEDEC file; the options come in any order.
TEST(FuseasmOutput, WritesThePackedFormWhereAsked)
{
    scratch_dir dir;
    dir.write("d.eqn", "17 cs = ~11\n~17 := 2 ~17\n~19 = 17 3\n");
    ASSERT_EQ(0, run_program(FUSEASM, {"--device=PAL16R4", "d.eqn", "d.jed"}, dir.path()).status);
    run_result run = run_program(FUSEASM, {"--packed", "--device=PAL16R4", "d.eqn", "d.bin"}, dir.path());
    ASSERT_EQ(0, run.status) << run.errors;
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16R4", "--packed", "d.jed", "j.bin"}, dir.path()).status);
    EXPECT_EQ(dir.read("j.bin"), dir.read("d.bin"));
    EXPECT_EQ(4u + 2048 / 8, dir.read("d.bin").size());
}

// Standard input and output stand for the files "-" names.
TEST(FuseasmInput, ReadsStandardInputAndWritesStandardOutput)
{
    scratch_dir dir;
    dir.write("d.eqn", "~19 = 1 ~2\n");
    ASSERT_EQ(0, run_program(FUSEASM, {"--device=PAL16L8", "d.eqn", "d.jed"}, dir.path()).status);
    run_result run = run_shell("\"$0\" --device=pal16l8 - - < d.eqn", dir.path(), FUSEASM);
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(dir.read("d.jed"), run.output);
    run = run_shell("printf '~19 = W\\n' | \"$0\" --device=PAL16L8 - out.jed", dir.path(), FUSEASM);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("fuseasm: -: line 1: no pin is named W\n", run.errors);
    EXPECT_FALSE(dir.exists("out.jed"));
}

struct refusal_case {
    const char* what;
    const char* device;
    const char* equations;
    int status;
    const char* errors;
};

// Every refusal names the file, the line and the word; it ends with status
// 1 and writes nothing, an existing output left as it was.
TEST(FuseasmRefusals, NameTheFileTheLineAndTheWord)
{
    const char* header = "#define A 1\n#define B 2\n#define OE_N 11\n#define Q 17\n#define R 16\n#define Y 19\n"
                         "#define Z 18\n";
    const refusal_case cases[] = {
        {"an unknown name", "PAL16L8", "#include \"pins.h\"\n~Y = A W\n", 1, "fuseasm: d.eqn: line 2: no pin is named W\n"},
        {"a pin the device lacks", "PAL16L8", "~19 = 21\n", 1, "fuseasm: d.eqn: line 1: the PAL16L8 has no pin 21\n"},
        {"a name of a pin the device lacks", "PAL16L8", "#include \"pins.h\"\n#define FAR 22\n~Y = A\n~Z = FAR\n", 1,
         "fuseasm: d.eqn: line 4: FAR names pin 22, and the PAL16L8 has 20 pins\n"},
        {"a pin with no cell", "PAL16L8", "#include \"pins.h\"\n~B = A\n", 1,
         "fuseasm: d.eqn: line 2: B (pin 2) is not an output of the PAL16L8\n"},
        {"a power pin", "PAL16L8", "~19 = 10\n", 1, "fuseasm: d.eqn: line 1: pin 10 is a power pin of the PAL16L8\n"},
        {"a literal the array cannot read", "PAL16R8", "#include \"pins.h\"\nQ cs = ~OE_N\n~Q := B OE_N\n", 1,
         "fuseasm: d.eqn: line 3: OE_N (pin 11) is not read by the PAL16R8's array\n"},
        {"a register on a combinational cell", "PAL16L8", "#include \"pins.h\"\n~Y := A\n", 1,
         "fuseasm: d.eqn: line 2: Y: the PAL16L8's cell on pin 19 is combinational\n"},
        {"both polarities", "PAL16P8", "#include \"pins.h\"\n~Y = A\nY = B\n", 1,
         "fuseasm: d.eqn: line 3: Y here, and ~Y on line 2: the lines of a pin share its polarity\n"},
        {"a polarity an XOR register lacks", "PAL20X4", "17 cs = ~13\n17 := 2\n17 xor := 3\n", 1,
         "fuseasm: d.eqn: line 1: pin 17 of the PAL20X4 is active low: write ~17\n"},
        {"an enable twice", "PAL16L8", "#include \"pins.h\"\nY cs = A\nY cs = B\n", 1,
         "fuseasm: d.eqn: line 3: Y cs is given twice\n"},
        {"resets that differ", "PAL22V10", "23 cs = true\n~23 := 2\n~23 ar = 3\n22 cs = true\n~22 := 2\n~22 ar = 4\n", 1,
         "fuseasm: d.eqn: line 6: 22 ar differs from line 3: the PAL22V10's registers share one asynchronous reset\n"},
        {"too many terms at the fewest", "PAL16L8",
         "~18 = 1 2 3\n~18 = 1 ~2 ~3\n~18 = ~1 2 ~3\n~18 = ~1 ~2 3\n~18 = 4 5 6\n~18 = 4 ~5 ~6\n~18 = ~4 5 ~6\n"
         "~18 = ~4 ~5 6\n",
         1, "fuseasm: d.eqn: line 1: 18 needs 8 terms (8 as written), and the PAL16L8's cell on pin 18 has room for 7\n"},
        {"an XOR register on a GAL20V8", "GAL20V8", "17 cs = ~13\n~17 := 2\n~17 xor := 3\n", 1,
         "fuseasm: d.eqn: no mode of the GAL20V8 holds the design: line 1: 17: the GAL20V8's cell on pin 17 is "
         "combinational in simple mode; line 1: 17: the GAL20V8's cell on pin 17 is combinational in complex mode; "
         "line 1: 17: the GAL20V8's cell on pin 17 has no XOR register in registered mode\n"},
        {"a comment of the old form", "PAL16L8", "# a comment\n~19 = 1\n", 1,
         "fuseasm: d.eqn: line 1: '#' is no directive: a comment is written /* ... */ or // ...\n"},
        {"a header that cannot be opened", "PAL16L8", "#include \"lost.h\"\n~19 = 2\n", 1,
         "fuseasm: d.eqn: line 1: Unable to open include file lost.h\n"},
        {"a fault in an included file", "PAL16L8", "#include \"more.eqn\"\n~19 = 2\n", 1,
         "fuseasm: more.eqn: line 2: 18 cs is given twice\n"},
        {"an unknown device", "PAL16L9", "~19 = 1\n", 2, nullptr},
    };
    for (const refusal_case& one : cases) {
        SCOPED_TRACE(one.what);
        scratch_dir dir;
        dir.write("pins.h", header);
        dir.write("more.eqn", "18 cs = 1\n18 cs = 2\n");
        dir.write("d.eqn", one.equations);
        dir.write("old.jed", "kept");
        for (const char* output : {"new.jed", "old.jed"}) {
            run_result run = run_program(FUSEASM, {std::string("--device=") + one.device, "d.eqn", output}, dir.path());
            EXPECT_EQ(one.status, run.status);
            if (one.errors)
                EXPECT_EQ(one.errors, run.errors);
            else {
                std::string known;
                for (const device* dev : all_devices())
                    known += (known.empty() ? "" : dev == all_devices().back() ? " and " : ", ") + dev->name;
                EXPECT_EQ("fuseasm: unknown device 'PAL16L9' (did you mean PAL16L8, PAL16L2 or PAL16L6?); "
                          "the known devices are " + known + "\n",
                          run.errors);
            }
            EXPECT_EQ("", run.output);
        }
        EXPECT_FALSE(dir.exists("new.jed"));
        EXPECT_EQ("kept", dir.read("old.jed"));
    }
}

// The output is never one of the files the equations are read from.
TEST(FuseasmRefusals, WritesOverNoInput)
{
    scratch_dir dir;
    dir.write("pins.h", "#define Y 19\n");
    dir.write("d.eqn", "#include \"pins.h\"\n~Y = 1\n");
    for (const char* output : {"d.eqn", "pins.h", "./pins.h"}) {
        run_result run = run_program(FUSEASM, {"--device=PAL16L8", "d.eqn", output}, dir.path());
        EXPECT_EQ(1, run.status);
        EXPECT_EQ(std::string("fuseasm: ") + output + ": output file is an input file\n", run.errors);
    }
    EXPECT_EQ("#define Y 19\n", dir.read("pins.h"));
    EXPECT_EQ("#include \"pins.h\"\n~Y = 1\n", dir.read("d.eqn"));
}

// A wrong command line: why, then the usage line, on standard error.
TEST(FuseasmCommandLine, RefusesAWrongCommandLine)
{
    const std::string usage = "Usage: fuseasm --device=NAME [--packed] <equations> <output>\n";
    const struct {
        std::vector<std::string> args;
        std::string errors;
    } cases[] = {
        {{}, usage},
        {{"--device=PAL16L8", "d.eqn"}, usage},
        {{"d.eqn", "d.jed"}, "fuseasm: --device=NAME names the device the equations are for\n" + usage},
        {{"--device=PAL16L8", "--fast", "d.eqn", "d.jed"}, "fuseasm: unknown option '--fast'\n" + usage},
        {{"--device=PAL16L8", "--device=GAL16V8", "d.eqn", "d.jed"}, "fuseasm: --device is given twice\n" + usage},
        {{"--packed", "--device=PAL16L8", "--packed", "d.eqn", "d.jed"}, "fuseasm: --packed is given twice\n" + usage},
    };
    for (const auto& one : cases) {
        scratch_dir dir;
        dir.write("d.eqn", "~19 = 1\n");
        run_result run = run_program(FUSEASM, one.args, dir.path());
        EXPECT_EQ(2, run.status);
        EXPECT_EQ(one.errors, run.errors);
        EXPECT_EQ("", run.output);
        EXPECT_FALSE(dir.exists("d.jed"));
    }
    scratch_dir dir;
    dir.write("d.eqn", "~19 = 1\n");
    run_result marked = run_program(FUSEASM, {"--device=GAL16V8B-25LP", "d.eqn", "d.jed"}, dir.path());
    EXPECT_EQ(0, marked.status);
    EXPECT_EQ("fuseasm: device 'GAL16V8B-25LP' read as GAL16V8\n", marked.errors);
    EXPECT_EQ("Written by fuseasm for a GAL16V8*", dir.read("d.jed").substr(1, 33));
    run_result version = run_program(FUSEASM, {"--version", "ignored"}, dir.path());
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("fuseasm (fusekit) " FUSEKIT_VERSION "\n", version.output);
}

}  // namespace
