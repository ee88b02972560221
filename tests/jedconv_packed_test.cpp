// MAME's packed fuse files through jedconv and fusedec, without the peer: a
// small design's bytes written exactly, read back into the same JEDEC file,
// packed with -g, and the packed files that are refused, each with what it
// is and no output.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

const std::string JEDCONV = JEDCONV_PATH;
const std::string FUSEDEC = FUSEDEC_PATH;

// Fuses 0, 2 and 3 and the last of a PAL16L8 blown: its packed file is the
// count 2048 (00 00 08 00), the byte 0D, 254 zero bytes and the byte 80.
const std::string DESIGN = "\x02" "d*\nQF2048*\nF0*\nL0000 1011*\nL2047 1*\n\x03" "0000\n";
const std::string PACKED = std::string("\0\0\x08\0\x0D", 5) + std::string(254, '\0') + "\x80";

TEST(JedconvPacked, WritesTheCountAndEightFusesAByte)
{
    scratch_dir dir;
    dir.write("d.jed", DESIGN);
    run_result run = run_program(JEDCONV, {"--packed", "--device=PAL16L8", "d.jed", "d.bin"}, dir.path());
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(PACKED, dir.read("d.bin"));

    // A map and a packed file give the same packed file.
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16L8", "d.jed", "d.map"}, dir.path()).status);
    ASSERT_EQ(0, run_program(JEDCONV, {"--packed", "--device=PAL16L8", "d.map", "from_map.bin"}, dir.path()).status);
    EXPECT_EQ(PACKED, dir.read("from_map.bin"));
    ASSERT_EQ(0, run_program(JEDCONV, {"--packed", "--device=PAL16L8", "d.bin", "again.bin"}, dir.path()).status);
    EXPECT_EQ(PACKED, dir.read("again.bin"));
}

TEST(JedconvPacked, ReadsBackAsTheJedecFileItCameFrom)
{
    scratch_dir dir;
    dir.write("d.jed", DESIGN);
    dir.write("d.bin", PACKED);
    // The JEDEC file of a packed file is the one jedconv writes of the map.
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16R4", "d.jed", "d.map"}, dir.path()).status);
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16R4", "d.map", "from_map.jed"}, dir.path()).status);
    run_result run = run_program(JEDCONV, {"--device=PAL16R4", "d.bin", "from_packed.jed"}, dir.path());
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(dir.read("from_map.jed"), dir.read("from_packed.jed"));
    run_result from_packed = run_program(FUSEDEC, {"--device=PAL16R4", "d.bin"}, dir.path());
    run_result from_jedec = run_program(FUSEDEC, {"--device=PAL16R4", "d.jed"}, dir.path());
    EXPECT_EQ(from_jedec.output, from_packed.output);
    EXPECT_EQ(0, from_packed.status);
    run_result compare = run_program(JEDCONV, {"--compare", "--device=PAL16R4", "d.bin", "--device=PAL16R4", "d.jed"},
                                     dir.path());
    EXPECT_EQ("d.bin and d.jed implement the same logic\n", compare.output);
}

// With -g the packed file is the replacement's, of a GAL16V8's 2194 fuses:
// the fuses of the JEDEC file -g writes.
TEST(JedconvPacked, OfTheReplacementHoldsTheGalsFuses)
{
    scratch_dir dir;
    dir.write("d.jed", DESIGN);
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16L8", "-g", "d.jed", "gal.jed"}, dir.path()).status);
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=PAL16L8", "-g", "--packed", "d.jed", "gal.bin"}, dir.path()).status);
    EXPECT_EQ(4u + 2194u / 8 + 1, dir.read("gal.bin").size());
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=GAL16V8", "gal.jed", "gal_jed.map"}, dir.path()).status);
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=GAL16V8", "gal.bin", "gal_bin.jed"}, dir.path()).status);
    ASSERT_EQ(0, run_program(JEDCONV, {"--device=GAL16V8", "gal_bin.jed", "gal_bin.map"}, dir.path()).status);
    EXPECT_EQ(dir.read("gal_jed.map"), dir.read("gal_bin.map"));
}

struct refused_case {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    std::string fault;  // after "<file>: "
};

TEST(JedconvPacked, FilesThatAreRefusedSayWhatTheyAre)
{
    const refused_case cases[] = {
        {"another device's count", PACKED, {"--device=GAL16V8"},
         "packed fuse file: fuse count 2048 is not the GAL16V8's 2194"},
        {"a count no device has", std::string("\0\0\0\x14\x0D\x07\x0C", 7), {},
         "packed fuse file: fuse count 20 fits no device"},
        {"cut short", PACKED.substr(0, 200), {},
         "not a JEDEC file, packed fuse file or fuse map: a packed fuse file cut short or run long: its count 2048 "
         "takes 260 bytes, not 200"},
    };
    for (const refused_case& c : cases) {
        scratch_dir dir;
        dir.write("in.bin", c.bytes);
        dir.write("out", "the old output\n");
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"in.bin", "out"});
        run_result jedconv = run_program(JEDCONV, args, dir.path());
        EXPECT_EQ("jedconv: in.bin: " + c.fault + "\n", jedconv.errors) << c.what;
        EXPECT_EQ(1, jedconv.status) << c.what;
        std::vector<std::string> fusedec_args = c.options.empty() ? std::vector<std::string>{"--device=PAL16L8"}
                                                                  : c.options;
        fusedec_args.insert(fusedec_args.end(), {"in.bin", "out"});
        run_result fusedec = run_program(FUSEDEC, fusedec_args, dir.path());
        std::string fusedec_fault = c.options.empty() && c.fault.find("fits no device") != std::string::npos
                                        ? "packed fuse file: fuse count 20 is not the PAL16L8's 2048"
                                        : c.fault;
        EXPECT_EQ(fatal_line("(0)", "in.bin: " + fusedec_fault), fusedec.output + fusedec.errors) << c.what;
        EXPECT_EQ(1, fusedec.status) << c.what;
        EXPECT_EQ("the old output\n", dir.read("out")) << c.what;
        EXPECT_EQ(2u, entries(dir.path()).size()) << c.what;
    }
}

}  // namespace
