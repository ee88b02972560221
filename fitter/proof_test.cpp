// The proof: the design's logic against the fuses fitted, which it finds
// equal, and against fuses changed in a way the equations do not say, which
// it does not; a pin without lines is taken as the fuses have it.
#include "fitter/proof.h"

#include <gtest/gtest.h>

#include "devices/device_test_names.h"
#include "devices/logic_states.h"
#include "devices/test_small_devices.h"
#include "fitter/test_fitting.h"
#include "devices/test_checks.h"

using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::difference_text;
using fusekit::devices::enable_value;
using fusekit::devices::first_difference;
using fusekit::devices::logic_difference;
using fusekit::devices::logic_read;
using fusekit::devices::named_device;
using fusekit::devices::NO_DIFFERENCE;
using fusekit::devices::output_value;
using fusekit::devices::own_terms_pair;
using fusekit::devices::state_set;

namespace fusekit::fitter {

namespace {

struct proof_case {
    const char* device;
    std::vector<std::string> lines;
};

const proof_case CASES[] = {
    {"PAL16L8", {"19 cs = ~9", "~19 = ~1 ~2 ~3 7", "~19 = 4", "18 cs = false", "~17 = 18"}},
    {"PAL16R4", {"17 cs = ~11", "~17 := 2 ~17", "~17 := ~2 17", "~19 = 17 3", "16 cs = ~11"}},
    {"PAL22V10", {"23 cs = 2", "~23 := 3", "~23 ar = 4 ~5", "~23 sp := 6", "22 := ~23", "22 ar = 4 ~5",
                  "22 sp := 6"}},
    {"PAL16C1", {"~15 = 1", "~15 = ~2 3"}},
    {"PAL20X4", {"17 cs = ~13", "~17 := 2", "~17 xor := 17"}},
};

TEST(Proof, FindsTheFittedFusesEqualToTheDesign)
{
    for (const proof_case& one : CASES) {
        SCOPED_TRACE(one.device);
        const device& dev = named_device(one.device);
        design plan = read_text(one.lines);
        logic_difference d = proven(dev, plan, fitted(dev, plan));
        EXPECT_EQ(NO_DIFFERENCE, d.kind) << difference_text(d, "design", "fuses");
    }
}

// Whether two fuse maps of a PAL16L8 drive or show any pin otherwise, by
// every state of its 17 input and I/O pins, 64 states at a time: an
// oracle that shares nothing with the proof but the model's evaluation.
bool pins_differ(const device_logic& a, const device_logic& b)
{
    const int pins[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18};
    for (uint64_t high = 0; high < (uint64_t{1} << 11); ++high) {
        state_set states;
        for (int i = 0; i < 17; ++i) {
            uint64_t word = 0;
            for (int s = 0; s < 64; ++s) {
                uint64_t state = (high << 6) | static_cast<uint64_t>(s);
                word |= ((state >> i) & 1) << s;
            }
            states.pins[pins[i]] = word;
        }
        for (size_t c = 0; c < a.cells.size(); ++c) {
            uint64_t enabled = enable_value(a, a.cells[c], states);
            if (enabled != enable_value(b, b.cells[c], states))
                return true;
            if ((output_value(a, a.cells[c], states) ^ output_value(b, b.cells[c], states)) & enabled)
                return true;
        }
    }
    return false;
}

// Each fuse of the rows the design fills, and of a row it leaves never
// true, changed: the proof finds a difference exactly where the pins show
// one.
TEST(Proof, SeesAChangedFuseExactlyWhereThePinsShowIt)
{
    const device& dev = named_device("PAL16L8");
    design plan = read_text({"19 cs = ~9", "~19 = ~1 2", "~18 = 3"});
    const std::vector<uint8_t> fuses = fitted(dev, plan);
    device_logic logic;
    ASSERT_TRUE(logic_read(dev, fuses, &logic));
    int seen = 0;
    for (int row : {logic.cells[0].enable_row, logic.cells[0].sum_rows[0], logic.cells[0].sum_rows[1],
                    logic.cells[1].sum_rows[0]}) {
        for (int column = 0; column < dev.columns; ++column) {
            std::vector<uint8_t> changed = fuses;
            size_t fuse = static_cast<size_t>(row * dev.columns + column);
            changed[fuse] ^= 1;
            device_logic after;
            ASSERT_TRUE(logic_read(dev, changed, &after));
            logic_difference d = proven(dev, plan, changed);
            EXPECT_EQ(pins_differ(logic, after), d.kind != NO_DIFFERENCE) << "fuse " << fuse;
            seen += d.kind != NO_DIFFERENCE;
        }
    }
    EXPECT_GT(seen, 0);
}

// Cells without lines keep what the fuses give them: the PAL16R4's
// registers are driven by pin 11 whatever the design says of them.
TEST(Proof, TakesAPinWithoutLinesAsTheFusesHaveIt)
{
    const device& dev = named_device("PAL16R4");
    design plan = read_text({"~19 = 2"});
    std::vector<uint8_t> fuses = fitted(dev, plan);
    device_logic read;
    ASSERT_TRUE(logic_read(dev, fuses, &read));
    device_logic said = design_logic(plan, read);
    EXPECT_EQ(read.cells.size(), said.cells.size());
    EXPECT_EQ(NO_DIFFERENCE, first_difference(said, read).kind);
}

// A register's own terms are compared too: a literal taken out of its
// enable, clock, reset or preset row is a difference; and the read-back of a
// registered pin at its pin, written NAME.pin, is the pin, not the register.
TEST(Proof, ComparesARegistersOwnTerms)
{
    const device& dev = own_terms_pair();
    design plan = read_text({"7 cs = 1 ~5", "~7 := 2 ~6.pin", "~7 ck = 3", "~7 ar = 1 2", "~7 ap = ~3 6.pin",
                             "6 cs = ~5", "~6 := 7.pin", "~6 ck = 1"});
    const std::vector<uint8_t> fuses = fitted(dev, plan);
    device_logic logic;
    ASSERT_TRUE(logic_read(dev, fuses, &logic));
    EXPECT_EQ(NO_DIFFERENCE, proven(dev, plan, fuses).kind);
    const cell_logic& reg = logic.cells[0];
    for (int row : {reg.enable_row, reg.clock_row, reg.reset_row, reg.preset_row}) {
        for (int column = 0; column < dev.columns; ++column) {
            size_t fuse = static_cast<size_t>(row * dev.columns + column);
            if (fuses[fuse] != 0)
                continue;
            std::vector<uint8_t> changed = fuses;
            changed[fuse] = 1;
            EXPECT_NE(NO_DIFFERENCE, proven(dev, plan, changed).kind) << "row " << row << " fuse " << fuse;
        }
    }
}

}  // namespace

}  // namespace fusekit::fitter
