// The line reader: what a line gives its pin, the names messages use, and
// the places of the lines it compares, across files.
#include "fitter/design.h"

#include <gtest/gtest.h>

namespace {

design read_lines(const std::vector<std::pair<source_place, std::string>>& lines, const pin_names& names = {})
{
    design_reader read;
    read.plan.names = names;
    for (const auto& [at, text] : lines)
        read_design_line(read, text, at);
    return read.plan;
}

// The lines of a pin gather wherever they stand, each term with its place.
TEST(DesignReader, GathersThePinsLinesWhereverTheyStand)
{
    design plan = read_lines({{{"a.eqn", 1}, "19 cs = 2"},
                              {{"a.eqn", 2}, "~18 := 3 ~4"},
                              {{"b.h", 7}, "~19 = ~1 5"},
                              {{"a.eqn", 4}, "~18 ar = 6"},
                              {{"a.eqn", 5}, "~19 = false"}});
    ASSERT_EQ(2u, plan.outputs.size());
    const design_output& y = plan.outputs[0];
    EXPECT_EQ(19, y.pin);
    EXPECT_EQ(OUTPUT_COMBINATIONAL, y.kind);
    EXPECT_TRUE(y.active_low);
    ASSERT_TRUE(y.has_enable);
    EXPECT_EQ(2, y.enable.literals[0].pin);
    ASSERT_EQ(1u, y.sum.size());  // "false" adds no term
    EXPECT_EQ("b.h", y.sum[0].at.file);
    EXPECT_EQ(7, y.sum[0].at.line);
    EXPECT_TRUE(y.sum[0].literals[0].complemented);
    const design_output& q = plan.outputs[1];
    EXPECT_EQ(OUTPUT_REGISTERED, q.kind);
    EXPECT_TRUE(q.has_reset);
    EXPECT_EQ(4, q.reset.at.line);
}

// Messages write a pin by the name the header gives it, though the line
// holds its number; an earlier line of another file is named with its file.
TEST(DesignReader, NamesPinsAndEarlierLinesInItsMessages)
{
    const pin_names names = {{"CS_N", 19}, {"A0", 1}};
    const struct {
        const char* what;
        std::vector<std::pair<source_place, std::string>> lines;
        std::string error;
        int line;
    } cases[] = {
        {"an enable twice", {{{"a.eqn", 1}, "19 cs = 1"}, {{"a.eqn", 2}, "19 cs = 2"}}, "CS_N cs is given twice", 2},
        {"polarities of two files",
         {{{"pins.h", 3}, "~19 = 1"}, {{"a.eqn", 9}, "19 = 2"}},
         "CS_N here, and ~CS_N on line 3 of pins.h: the lines of a pin share its polarity",
         9},
        {"a literal twice", {{{"a.eqn", 4}, "~19 = 1 ~1"}}, "A0 is in one product twice", 4},
        {"a word left unexpanded", {{{"a.eqn", 5}, "~19 = WR_N"}}, "no pin is named WR_N", 5},
    };
    for (const auto& one : cases) {
        try {
            read_lines(one.lines, names);
            ADD_FAILURE() << one.what << ": read";
        } catch (const design_error& fault) {
            EXPECT_EQ(one.error, fault.what()) << one.what;
            EXPECT_EQ(one.line, fault.at.line) << one.what;
        }
    }
}

}  // namespace
