/*
 * Checks how a problem's text shows its file and line, and how recording a fault overwrites an
 * earlier one.
 */
#include "problem/problem.h"

#include <gtest/gtest.h>

namespace fusekit {
namespace {

TEST(ProblemText, CarriesWhatPlaceThereIs)
{
    struct text_case {
        problem p;
        const char* text;
    } cases[] = {
        {{"no fuses", "", 0}, "no fuses"},
        {{"L field holds '2'", "", 12}, "line 12: L field holds '2'"},
        {{"F field cannot be read", "", 4294967297u}, "line 4294967297: F field cannot be read"},
        {{"pin 3 is an input", "board.eqn", 4}, "board.eqn:4: pin 3 is an input"},
        {{"no outputs", "board.eqn", 0}, "board.eqn: no outputs"},
    };
    for (const text_case& c : cases)
        EXPECT_EQ(problem_text(c.p), c.text);
}

TEST(Failed, FillsTheProblemAndReturnsFalse)
{
    // Every field starts filled, so a file name left from the earlier fault would show.
    problem error{"earlier", "old.jed", 9};
    EXPECT_FALSE(failed(&error, "checksum differs", 3));
    EXPECT_EQ(error.what, "checksum differs");
    EXPECT_EQ(error.file, "");
    EXPECT_EQ(error.line, 3u);
    // With no problem to fill, the result is still false.
    EXPECT_FALSE(failed(nullptr, "nobody asks"));
}

}  // namespace
}  // namespace fusekit
