// The line reader: what a line gives its pin, the names messages use, and
// the places of the lines it compares, across files.
#include "fitter/design.h"

#include <gtest/gtest.h>

namespace fusekit::fitter {

namespace {

using placed_lines = std::vector<std::pair<source_place, std::string>>;

// The lines read in order; false at the first one refused.
bool read_lines(const placed_lines& lines, const pin_names& names, design* plan, problem* why)
{
    design_reader read;
    read.plan.names = names;
    for (const auto& [at, text] : lines)
        if (!read_design_line(read, text, at, why))
            return false;
    *plan = read.plan;
    return true;
}

design read_lines(const placed_lines& lines, const pin_names& names = {})
{
    design plan;
    problem why;
    if (!read_lines(lines, names, &plan, &why))
        ADD_FAILURE() << "refused: " << problem_text(why);
    return plan;
}

// Why the lines are refused; nothing where they are read.
problem refusal(const placed_lines& lines, const pin_names& names = {})
{
    design plan;
    problem why;
    if (read_lines(lines, names, &plan, &why))
        ADD_FAILURE() << "read";
    return why;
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
        line_number line;
    } cases[] = {
        {"an enable twice", {{{"a.eqn", 1}, "19 cs = 1"}, {{"a.eqn", 2}, "19 cs = 2"}}, "CS_N cs is given twice", 2},
        {"polarities of two files",
         {{{"pins.h", 3}, "~19 = 1"}, {{"a.eqn", 9}, "19 = 2"}},
         "CS_N here, and ~CS_N on line 3 of pins.h: the lines of a pin share its polarity",
         9},
        {"a literal twice", {{{"a.eqn", 4}, "~19 = 1 ~1"}}, "A0 is in one product twice", 4},
        {"a word left unexpanded", {{{"a.eqn", 5}, "~19 = WR_N"}}, "no pin is named WR_N", 5},
        {"a clock twice", {{{"a.eqn", 1}, "~19 ck = 1"}, {{"a.eqn", 2}, "~19 ck = 2"}}, "~CS_N ck is given twice", 2},
        {"a preset of its own after ':='", {{{"a.eqn", 6}, "~19 ap := 1"}}, "write a preset as ~CS_N ap = ...", 6},
        {"a clock term after ':='", {{{"a.eqn", 7}, "19 ck := 1"}}, "write a clock term as CS_N ck = ...", 7},
        {"a pin read at its pin twice", {{{"a.eqn", 8}, "~19 := 1.pin ~1"}}, "A0 is in one product twice", 8},
        {"a register beside a register",
         {{{"a.eqn", 1}, "~19 := 1"}, {{"a.eqn", 2}, "~19.q := 1"}},
         "CS_N is a register on line 1: only a combinational output has a register beside it", 2},
        {"a term beside after '='", {{{"a.eqn", 3}, "19.q = 1"}},
         "write a term of the register beside the output as CS_N.q := ...", 3},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        const problem fault = refusal(one.lines, names);
        EXPECT_EQ(one.error, fault.what);
        EXPECT_EQ(one.line, fault.line);
        EXPECT_EQ(one.lines.back().first.file, fault.file);
    }
}

// A register's own clock and preset make it a register, and a literal's
// word after the pin says what it reads of the pin: a register beside a
// combinational output is a signal apart from its pin.
TEST(DesignReader, ReadsOwnTermsAndWhatALiteralReadsOfItsPin)
{
    design plan = read_lines({{{"a.eqn", 1}, "~23 ck = 2 22.pin"},
                              {{"a.eqn", 2}, "~23 ap = 21.q ~21 20.sum"},
                              {{"a.eqn", 3}, "~23 ar = 3"}},
                             {{"Q", 21}});
    ASSERT_EQ(1u, plan.outputs.size());
    const design_output& out = plan.outputs[0];
    EXPECT_EQ(OUTPUT_REGISTERED, out.kind);
    ASSERT_TRUE(out.has_clock);
    ASSERT_TRUE(out.has_async_preset);
    EXPECT_TRUE(out.has_reset);
    EXPECT_FALSE(out.has_preset);
    ASSERT_EQ(2u, out.clock.literals.size());
    EXPECT_EQ(LITERAL_PLAIN, out.clock.literals[0].form);
    EXPECT_EQ(22, out.clock.literals[1].pin);
    EXPECT_EQ(LITERAL_PIN, out.clock.literals[1].form);
    ASSERT_EQ(3u, out.async_preset.literals.size());
    EXPECT_EQ(LITERAL_Q, out.async_preset.literals[0].form);
    EXPECT_EQ(21, out.async_preset.literals[1].pin);
    EXPECT_EQ(LITERAL_PLAIN, out.async_preset.literals[1].form);
    EXPECT_EQ(LITERAL_SUM, out.async_preset.literals[2].form);
    EXPECT_EQ(20, out.async_preset.literals[2].pin);
}

// The lines of a register beside a combinational output keep the output
// combinational, share its polarity and give that register's terms.
TEST(DesignReader, ReadsTheRegisterBesideAnOutput)
{
    design plan = read_lines({{{"a.eqn", 1}, "~19 = 2"}, {{"a.eqn", 2}, "~19.q := 2"}, {{"a.eqn", 3}, "~19.q ar = 3"}});
    ASSERT_EQ(1u, plan.outputs.size());
    const design_output& out = plan.outputs[0];
    EXPECT_EQ(OUTPUT_COMBINATIONAL, out.kind);
    EXPECT_TRUE(out.has_q);
    ASSERT_EQ(1u, out.q_sum.size());
    EXPECT_EQ(2, out.q_sum[0].literals[0].pin);
    EXPECT_TRUE(out.has_reset);
    EXPECT_EQ(1u, out.sum.size());
    EXPECT_EQ("19.q here, and ~19.q on line 1: the lines of a pin share its polarity",
              refusal({{{"a.eqn", 1}, "~19 = 2"}, {{"a.eqn", 2}, "19.q := 2"}}).what);
}

}  // namespace

}  // namespace fusekit::fitter
