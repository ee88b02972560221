// The fitter's choice of a mode: simplest first, the first that holds the
// design as written; a mode asked for by name; a register's own clock,
// reset and preset terms, an enable the output enable pin gates, and a
// register left out of the path; and the cells that cannot hold a line.
#include "fitter/fit.h"

#include <gtest/gtest.h>

#include "devices/device_test_names.h"
#include "devices/test_small_devices.h"
#include "fitter/test_fitting.h"
#include "devices/test_checks.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_REGISTERED;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::difference_text;
using fusekit::devices::feedback_kind;
using fusekit::devices::FEEDBACK_PIN;
using fusekit::devices::FEEDBACK_REGISTER_Q;
using fusekit::devices::FEEDBACK_SUM;
using fusekit::devices::literal;
using fusekit::devices::logic_difference;
using fusekit::devices::logic_read;
using fusekit::devices::named_device;
using fusekit::devices::NO_DIFFERENCE;
using fusekit::devices::own_terms_pair;
using fusekit::devices::product;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::read_device_logic;
using fusekit::devices::VARIABLE_PIN;

namespace fusekit::fitter {

namespace {

std::string mode_of(const device& dev, const std::vector<uint8_t>& fuses)
{
    device_logic logic;
    problem error;
    return read_device_logic(dev, fuses, &logic, &error) ? logic.mode->name : error.what;
}

TEST(Fitter, TakesTheSimplestModeThatHoldsTheDesignAsWritten)
{
    const struct {
        std::vector<std::string> lines;
        const char* mode;
    } cases[] = {
        {{"19 = 2", "~15 = 3"}, "simple"},
        {{"19 cs = 2", "~19 = 1"}, "complex"},
        {{"19 cs = true", "~19 = 1"}, "complex"},
        {{"17 cs = ~11", "17 := 2 17"}, "registered"},
        {{"18 cs = false", "19 = 18"}, "simple"},
    };
    const device& gal = named_device("GAL16V8");
    for (const auto& one : cases)
        EXPECT_EQ(one.mode, mode_of(gal, fitted(gal, read_text(one.lines)))) << one.lines[0];
}

TEST(Fitter, FitsInTheModeAskedForOrSaysWhyNot)
{
    const device& gal = named_device("GAL16V8");
    EXPECT_EQ("complex", mode_of(gal, fitted(gal, read_text({"19 = 2"}), "complex")));
    const problem fault = misfit(gal, read_text({"19 cs = 2", "19 = 2"}), "simple");
    EXPECT_EQ("19: the GAL16V8's cell on pin 19 has no enable term in simple mode", fault.what);
    EXPECT_EQ(1u, fault.line);
    EXPECT_EQ("d.eqn", fault.file);
    EXPECT_EQ("the GAL16V8 has no mode 'plain': its modes are simple, complex and registered",
              misfit(gal, read_text({"19 = 2"}), "plain").what);
}

product term_of(std::vector<literal> literals)
{
    product p;
    p.kind = literals.empty() ? PRODUCT_TRUE : PRODUCT_TERM;
    p.literals = literals;
    return p;
}

literal pin(int number, bool complemented = false)
{
    return {{VARIABLE_PIN, number}, complemented};
}

// Each of a register's own terms goes to the row its cell keeps for it, the
// enable without the output enable pin that gates it; a combinational output
// on such a cell has the register left out (reset and preset always true);
// and the proof finds the fuses equal to the lines.
TEST(Fitter, PutsARegistersOwnTermsInTheirRows)
{
    const device& dev = own_terms_pair();
    design plan = read_text({"7 cs = 1 ~5", "~7 := 2 ~6.pin", "~7 ck = 3", "~7 ar = 1 2", "~7 ap = ~3",
                             "6 cs = ~5", "6 = 1 7.pin"});
    std::vector<uint8_t> fuses = fitted(dev, plan);
    device_logic logic;
    ASSERT_TRUE(logic_read(dev, fuses, &logic));
    const cell_logic& reg = logic.cells[0];
    auto row = [&](int r) { return r < 0 ? product{} : logic.rows[static_cast<size_t>(r)]; };
    EXPECT_EQ(CELL_REGISTERED, reg.kind);
    EXPECT_EQ(ACTIVE_LOW, reg.shown);
    EXPECT_EQ(term_of({pin(1)}), row(reg.enable_row));
    EXPECT_EQ(term_of({pin(3)}), row(reg.clock_row));
    EXPECT_EQ(term_of({pin(1), pin(2)}), row(reg.reset_row));
    EXPECT_EQ(term_of({pin(3, true)}), row(reg.preset_row));
    EXPECT_EQ(term_of({pin(2), pin(6, true)}), row(reg.sum_rows[0]));
    const cell_logic& plain = logic.cells[1];
    EXPECT_TRUE(plain.bypassed);
    EXPECT_EQ(CELL_COMBINATIONAL, plain.kind);
    EXPECT_EQ(ACTIVE_HIGH, plain.shown);
    EXPECT_EQ(term_of({}), row(plain.enable_row));
    EXPECT_EQ(term_of({pin(1), pin(7)}), row(plain.sum_rows[0]));
    logic_difference d = proven(dev, plan, fuses);
    EXPECT_EQ(NO_DIFFERENCE, d.kind) << difference_text(d, "design", "fuses");
}

// A line no setting of the cell can hold names the pin, the cell and why,
// at the line the pin's lines begin, or at the literal's line.
TEST(Fitter, SaysWhyACellCannotHoldARegistersLines)
{
    const struct {
        const char* device;  // null: the device of own terms
        std::vector<std::string> lines;
        const char* error;
        line_number line;
    } cases[] = {
        {nullptr, {"7 cs = 1", "~7 := 2"},
         "7: the OWN8's cell on pin 7 is driven while its enable term holds and pin 5 is low: write 7 cs = ... ~5", 1},
        {nullptr, {"~7 := 2"},
         "7: the OWN8's cell on pin 7 is driven while its enable term holds and pin 5 is low: write 7 cs = ... ~5", 1},
        {nullptr, {"7 cs = ~5", "~7 := 3", "6 cs = ~5", "6 = 7"},
         "pin 7 is read by the OWN8's array at its pin: write 7.pin", 4},
        {nullptr, {"7 cs = ~5", "~7 := 3", "~7 sp := 2"},
         "7: the OWN8's cell on pin 7 has no synchronous preset (sp)", 1},
        {"PAL16R4", {"~17 := 2", "~17 ck = 3"}, "17: the PAL16R4's cell on pin 17 has no clock term", 1},
        {"PAL22V10", {"~23 := 3", "~23 ap = 2"}, "23: the PAL22V10's cell on pin 23 has no preset term (ap)", 1},
        {"PAL16L8", {"~19 = 2", "~19.q := 2"}, "19: the PAL16L8's cell on pin 19 has no register beside its output", 1},
        {"18CV8", {"~19 = 2", "~19.q := 3"}, "19.q differs from 19: the register beside an output takes the output's sum",
         2},
    };
    for (const auto& one : cases) {
        const device& dev = one.device ? named_device(one.device) : own_terms_pair();
        const problem fault = misfit(dev, read_text(one.lines));
        EXPECT_EQ(one.error, fault.what);
        EXPECT_EQ(one.line, fault.line) << one.error;
    }
}

// A cell's configuration is the one whose array reads back what the
// literals read of its pin: its sum, its pin, or the register beside it.
TEST(Fitter, ReadsBackWhatTheLiteralsRead)
{
    const device& dev = named_device("18CV8");
    const struct {
        std::vector<std::string> lines;
        feedback_kind feedback;  // of the cell on pin 18
    } cases[] = {
        {{"~18 = 2", "~19 = 18.sum"}, FEEDBACK_SUM},
        {{"~18 = 2", "~19 = 18"}, FEEDBACK_PIN},
        {{"~18 = 2", "~18.q := 2", "~19 = 18.q"}, FEEDBACK_REGISTER_Q},
        {{"~18 := 2", "~19 = 18"}, FEEDBACK_REGISTER_Q},
        {{"~18 := 2", "~19 = 18.pin"}, FEEDBACK_PIN},
    };
    for (const auto& one : cases) {
        design plan = read_text(one.lines);
        std::vector<uint8_t> fuses = fitted(dev, plan);
        device_logic logic;
        ASSERT_TRUE(logic_read(dev, fuses, &logic));
        EXPECT_EQ(one.feedback, logic.cells[1].feedback) << one.lines[1];
        logic_difference d = proven(dev, plan, fuses);
        EXPECT_EQ(NO_DIFFERENCE, d.kind) << one.lines[1] << ": " << difference_text(d, "design", "fuses");
    }
}

}  // namespace

}  // namespace fusekit::fitter
