// MAME's packed fuse files against the peer that writes them, jedutil
// -convert, run as a program both ways: for a design of every mode of every
// device, and for every example and test design, jedconv --packed writes
// byte for byte what jedutil writes of the same JEDEC file, and the packed
// file jedutil writes reads back in both programs to the same fuses and the
// same equations. Skipped where jedutil is not installed.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "devices/device.h"
#include "jedec/jedec_read.h"
#include "tests/jedconv_designs.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_mode;

using fusekit::problem;
using fusekit::problem_text;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::read_jedec;

namespace {

const std::string JEDCONV = JEDCONV_PATH;
const std::string FUSEDEC = FUSEDEC_PATH;

// The fuses of a JEDEC text, or none when it does not read.
std::vector<uint8_t> fuses_of(const std::string& text)
{
    jedec_fuses read;
    problem error;
    EXPECT_TRUE(read_jedec(text, &read, &error)) << problem_text(error);
    return read.fuses;
}

class PackedWithJedutil : public ::testing::Test {
protected:
    void SetUp() override
    {
        jedutil = find_jedutil();
        if (jedutil.empty())
            GTEST_SKIP() << JEDUTIL_MISSING;
    }

    // Runs program in dir, expecting it to succeed.
    void run_ok(const std::string& program, const std::vector<std::string>& args, const std::string& what)
    {
        run_result run = run_program(program, args, dir.path());
        EXPECT_EQ(0, run.status) << what << ": " << run.output << run.errors;
    }

    // For the JEDEC file design.jed of the device (whose fuse count it
    // gives): jedconv --packed writes what jedutil writes, and both
    // programs read jedutil's packed file as they read design.jed.
    void check_both_ways(const std::string& device, const std::string& what)
    {
        const std::string as_device = "--device=" + device;
        run_ok(jedutil, {"-convert", "design.jed", "peer.bin"}, what + ", jedutil -convert");
        run_ok(JEDCONV, {"--packed", as_device, "design.jed", "ours.bin"}, what + ", jedconv --packed");
        EXPECT_EQ(dir.read("peer.bin"), dir.read("ours.bin")) << what;

        run_ok(JEDCONV, {as_device, "peer.bin", "back.jed"}, what + ", jedconv of the packed file");
        EXPECT_EQ(fuses_of(dir.read("design.jed")), fuses_of(dir.read("back.jed"))) << what;
        run_result from_jedec = run_program(FUSEDEC, {as_device, "design.jed"}, dir.path());
        run_result from_packed = run_program(FUSEDEC, {as_device, "peer.bin"}, dir.path());
        EXPECT_EQ(from_jedec.output, from_packed.output) << what;
        EXPECT_EQ(from_jedec.status, from_packed.status) << what;

        // jedutil reads jedconv's packed file back to the same fuses.
        run_ok(jedutil, {"-convert", "ours.bin", "peer_back.jed"}, what + ", jedutil -convert back");
        EXPECT_EQ(fuses_of(dir.read("design.jed")), fuses_of(dir.read("peer_back.jed"))) << what;
    }

    std::string jedutil;
    scratch_dir dir;
};

TEST_F(PackedWithJedutil, EveryModeOfEveryDevice)
{
    std::mt19937 rng(27);
    for (const device* dev : all_devices())
        for (const device_mode& mode : dev->modes) {
            dir.write("design.jed", jedec_text(random_design(*dev, mode, false, 0, rng)));
            check_both_ways(dev->name, dev->name + (mode.name.empty() ? "" : " " + mode.name));
        }
}

TEST_F(PackedWithJedutil, EveryExampleAndTestDesign)
{
    const char* const examples[][2] = {
        {"decoder", "PAL16L8"},          {"decoder_pal16l8", "PAL16L8"}, {"counter", "PAL16R4"},
        {"stepper_pal16r8", "PAL16R8"},  {"glue_pal20l8", "PAL20L8"},    {"dram_pal22v10", "PAL22V10"},
    };
    for (const auto& example : examples) {
        dir.write("design.jed", read_file(SOURCE_DIR "/examples/" + std::string(example[0]) + ".jed"));
        check_both_ways(example[1], example[0]);
    }
    for (const test_design& design : test_designs()) {
        dir.write("design.bin", design.map);
        run_ok(JEDCONV, {"design.bin", "design.jed"}, design.name);
        check_both_ways("PAL16L8", design.name);
        // The map comes back from jedutil's packed file.
        run_ok(JEDCONV, {"--device=PAL16L8", "back.jed", "back.bin"}, design.name);
        EXPECT_EQ(design.map, dir.read("back.bin")) << design.name;
    }
}

// With -g, the packed file is the replacement's: what jedutil writes of the
// JEDEC file that -g writes.
TEST_F(PackedWithJedutil, OfTheReplacement)
{
    const std::string example = SOURCE_DIR "/examples/glue_pal20l8.jed";
    run_ok(JEDCONV, {"--device=PAL20L8", "-g", example, "gal.jed"}, "-g");
    run_ok(JEDCONV, {"--device=PAL20L8", "-g", "--packed", example, "gal.bin"}, "-g --packed");
    run_ok(jedutil, {"-convert", "gal.jed", "peer.bin"}, "jedutil -convert");
    EXPECT_EQ(dir.read("peer.bin"), dir.read("gal.bin"));
    EXPECT_EQ(4u + (2706u + 7) / 8, dir.read("gal.bin").size()) << "a GAL20V8's 2706 fuses";
}

}  // namespace
