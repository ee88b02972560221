// Verilog names made legal and kept apart, and the notes that say so.
#include "fusedec/frontend/verilog_names.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks how wanted names become legal Verilog names and how a scope keeps them apart. The
// table-driven cases compare both the resulting name and the reason for each change. The scope
// tests take names in sequence from one scope, so each expected result depends on the takes before
// it, and then compare the collected notes.
struct legal_case {
    const char* wanted;
    const char* name;
    // Empty when the name is kept as wanted; several reasons are joined by "; ".
    const char* why;
};

class legal_names : public ::testing::TestWithParam<legal_case> {};

TEST_P(legal_names, ReplacePrefixAndSuffix)
{
    legal_name legal = make_legal_name(GetParam().wanted);
    EXPECT_EQ(GetParam().name, legal.name);
    EXPECT_EQ(GetParam().why, legal.why);
}

// Keywords are matched after characters are replaced: always-ff becomes always_ff, a keyword, and
// so gains a final _. Case counts, so Reg stays.
INSTANTIATE_TEST_SUITE_P(
    Names, legal_names,
    ::testing::Values(legal_case{"RAS_N", "RAS_N", ""}, legal_case{"_x9", "_x9", ""},
                      legal_case{"A-B.c", "A_B_c", "a Verilog name holds only letters, digits and _"},
                      legal_case{"74LS138", "_74LS138", "a Verilog name begins with a letter or _"},
                      legal_case{"9$", "_9_",
                                 "a Verilog name holds only letters, digits and _; a Verilog name begins with a "
                                 "letter or _"},
                      legal_case{"reg", "reg_", "reg is a Verilog keyword"},
                      legal_case{"logic", "logic_", "logic is a Verilog keyword"},  // SystemVerilog's
                      legal_case{"always-ff", "always_ff_",
                                 "a Verilog name holds only letters, digits and _; always_ff is a Verilog keyword"},
                      legal_case{"Reg", "Reg", ""}, legal_case{"regs", "regs", ""},
                      legal_case{"", "_", "a Verilog name begins with a letter or _"}));

TEST(verilog_scope, LaterClashesTakeTheFirstFreeNumber)
{
    verilog_scope scope;
    EXPECT_EQ("Q", scope.take("Q", "pin 14"));
    EXPECT_EQ("Q_2", scope.take("Q", "pin 15"));
    // A wanted name that looks numbered is numbered in turn, not counted on to Q_3.
    EXPECT_EQ("Q_2_2", scope.take("Q_2", "pin 16"));
    EXPECT_EQ("Q_3", scope.take("Q", "pin 17"));
    EXPECT_EQ("Q_oe", scope.take("Q_oe", "pin 14's enable"));
    EXPECT_EQ("reg_", scope.take("reg", "pin 2"));
    EXPECT_EQ("reg__2", scope.take("reg_", "pin 3"));
    // Notes follow the order of the takes; Q and Q_oe, kept unchanged, leave none.
    const std::vector<std::string> notes = {
        "pin 15: Q is Q_2 (Q is taken)",
        "pin 16: Q_2 is Q_2_2 (Q_2 is taken)",
        "pin 17: Q is Q_3 (Q is taken)",
        "pin 2: reg is reg_ (reg is a Verilog keyword)",
        "pin 3: reg_ is reg__2 (reg_ is taken)",
    };
    EXPECT_EQ(notes, scope.notes());
}

TEST(verilog_scope, AChangedNameThatClashesSaysBoth)
{
    verilog_scope scope;
    // Occupies _1A, so the prefixed form of 1A clashes below.
    scope.take("_1A", "pin 2");
    EXPECT_EQ("_1A_2", scope.take("1A", "pin 3"));
    EXPECT_EQ(std::vector<std::string>{"pin 3: 1A is _1A_2 (a Verilog name begins with a letter or _; _1A is taken)"},
              scope.notes());
}

}  // namespace
