// fusedec's equations of every device against a peer, MAME's jedutil, run as
// a program: for random designs of every mode of every device, the logic
// that fusedec prints of a JEDEC file, read back from its own notation, must
// be what jedutil -view shows of the same file (per output pin: registered
// or not, polarity, enable, the products of each sum; the shared reset and
// preset). The lines are read as fusedec(1) defines them, knowing nothing of
// the device but which pin is its output enable (design_shown). Skipped where
// jedutil is not installed.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/design_builder.h"
#include "tests/design_fixtures.h"
#include "tests/jedutil_peer.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"
#include "devices/device_test_names.h"
#include "devices/test_checks.h"

using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::logic_read;
using fusekit::devices::named_device;

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;

const int DESIGNS_PER_MODE = 6;

// The devices whose lines the test reads back (devices_built_from_equations
// says which); the others are checked against jedutil by the model's
// reading of their fuses (devices_jedutil_test).
std::vector<std::string> device_names()
{
    std::vector<std::string> names;
    for (const device* one : devices_built_from_equations())
        names.push_back(one->name);
    return names;
}

class FusedecWithJedutil : public ::testing::TestWithParam<std::string> {};

TEST_P(FusedecWithJedutil, EquationsShowWhatJedutilShows)
{
    const std::string jedutil = find_jedutil();
    if (jedutil.empty())
        GTEST_SKIP() << JEDUTIL_MISSING;
    scratch_dir dir;
    if (!jedutil_knows(jedutil, GetParam(), dir.path()))
        GTEST_SKIP() << "jedutil does not know the " << GetParam();
    const device& dev = named_device(GetParam());
    std::mt19937 rng(4711 + static_cast<unsigned>(GetParam().size() * 977 + GetParam().back()));
    for (const device_mode& mode : dev.modes) {
        for (int design = 0; design < DESIGNS_PER_MODE; ++design) {
            const std::vector<uint8_t> fuses = peer_design(dev, mode, rng);
            device_logic logic;
            ASSERT_TRUE(logic_read(dev, fuses, &logic));
            dir.write("design.jed", jedec_text(fuses));
            run_result view = run_program(jedutil, {"-view", "design.jed", dev.name}, dir.path());
            ASSERT_EQ(0, view.status) << view.output << view.errors;
            run_result run = run_program(FUSEDEC, {"--device=" + dev.name, "design.jed"}, dir.path());
            ASSERT_EQ(0, run.status) << run.output;
            std::string unread;
            std::string seen = shown_text(jedutil_equations(view.output, jedutil_signs_of(logic), &unread));
            EXPECT_EQ("", unread);
            EXPECT_EQ(seen, shown_text(design_shown(design_of(run.output), logic.oe_pin)))
                << "mode " << mode.name << "\nfusedec:\n"
                << run.output << "jedutil:\n"
                << view.output;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, FusedecWithJedutil, ::testing::ValuesIn(device_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
