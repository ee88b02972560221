// The fitter's choice of a mode: simplest first, the first that holds the
// design as written; and a mode asked for by name.
#include "fitter/fit.h"

#include <gtest/gtest.h>

namespace {

design read_text(const std::vector<std::string>& lines)
{
    design_reader read;
    int number = 0;
    for (const std::string& text : lines)
        read_design_line(read, text, {"d.eqn", ++number});
    return read.plan;
}

std::string mode_of(const device& dev, const std::vector<uint8_t>& fuses)
{
    device_logic logic;
    std::string error = read_device_logic(dev, fuses, &logic);
    return error.empty() ? logic.mode->name : error;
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
    const device& gal = *find_device("GAL16V8");
    for (const auto& one : cases)
        EXPECT_EQ(one.mode, mode_of(gal, fit_design(gal, read_text(one.lines)))) << one.lines[0];
}

TEST(Fitter, FitsInTheModeAskedForOrSaysWhyNot)
{
    const device& gal = *find_device("GAL16V8");
    EXPECT_EQ("complex", mode_of(gal, fit_design(gal, read_text({"19 = 2"}), "complex")));
    try {
        fit_design(gal, read_text({"19 cs = 2", "19 = 2"}), "simple");
        ADD_FAILURE() << "fitted";
    } catch (const design_error& fault) {
        EXPECT_EQ("19: the GAL16V8's cell on pin 19 has no enable term in simple mode", std::string(fault.what()));
        EXPECT_EQ(1, fault.at.line);
        EXPECT_EQ("d.eqn", fault.at.file);
    }
}

}  // namespace
