// Tests of the #if expression evaluator: each case is an expression text as
// it arrives after expansion, the value it must give and the exact error lines
// it must print, in order. X is a defined macro; Y and FOO are not.
#include "fusedec/expr/eval_expr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/macro_defs.h"
#include "tests/captured_stdout.h"
#include "tests/message_lines.h"

namespace {

struct expr_case {
    std::string text;
    uint16_t value;
    std::vector<std::string> messages;
};

// Lets a failing case show its text in the test name and the failure output.
void PrintTo(const expr_case& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

// The error lines exactly as the reporter prints them at the fixture's position.
std::string error_lines(const std::vector<std::string>& messages)
{
    std::string lines;
    for (const std::string& message : messages)
        lines += error_line("pins.h(7)", message);
    return lines;
}

class EvalExprTest : public testing::Test {
protected:
    void SetUp() override
    {
        clear_macro_table();
        char definition[] = "X 1";
        define_macro(definition);
        src_name = "pins.h";
        src_line = 7;
    }
    void TearDown() override
    {
        clear_macro_table();
        src_name.clear();
        src_line = 0;
    }

    // Evaluates the text and checks its value and its whole output.
    static void check(const expr_case& c)
    {
        start_capture();
        const uint16_t value = eval_expr(c.text.c_str());
        const std::string output = end_capture();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(output, error_lines(c.messages));
    }
};

class EvalExprCases : public EvalExprTest, public testing::WithParamInterface<expr_case> {};

TEST_P(EvalExprCases, GivesValueAndMessages)
{
    check(GetParam());
}

const std::string OPERAND_EXPECTED = "Operand expected";
const std::string CLOSE_EXPECTED = "')' expected";
const std::string EXTRA_AFTER = "Extra symbols after expression encounted";
const std::string CHAR_OMITTED = "Character constant omited";
const std::string CHAR_TOO_LONG = "Character constant too long";
const std::string DIVISION_BY_ZERO = "Division by zero";

std::string extra_in_number(const std::string& word)
{
    return "Extra symbols in number representation (" + word + ") detected";
}

// The forms and faults of the evaluator's own language.
INSTANTIATE_TEST_SUITE_P(
    Basics, EvalExprCases,
    testing::Values(
        expr_case{"", 0, {OPERAND_EXPECTED}},
        expr_case{"1 +", 1, {OPERAND_EXPECTED}},
        expr_case{"(1+2)*3", 9, {}},
        expr_case{"((1))", 1, {}},
        expr_case{"(1", 1, {CLOSE_EXPECTED}},
        expr_case{"1)", 1, {EXTRA_AFTER}},
        expr_case{"(1))", 1, {EXTRA_AFTER}},
        expr_case{"1 2", 1, {}},
        expr_case{"0x10 == 16 && 010 == 8", 1, {}},
        expr_case{"0X1f", 31, {}},
        expr_case{"1 != 2 && 1 <= 1 && 3 >= 3", 1, {}},
        expr_case{"2 >= 3", 0, {}},
        expr_case{"2 <= 1 || 1 > 2 || 2 < 1 || 1 == 2 || 1 != 1", 0, {}},
        expr_case{"'A' + 1", 66, {}},
        expr_case{"'AB'", 131, {}},
        expr_case{"'\\n' + '\\t' + '\\\\' + '\\f' + '\\r' + '\\v'", 10 + 9 + 92 + 12 + 13 + 11, {}},
        expr_case{"'\\n\\t'", 19, {}},
        expr_case{"'\xff\xff'", 510, {}},
        expr_case{"'ABC'", 131, {CHAR_TOO_LONG}},
        expr_case{"''", 0, {CHAR_OMITTED}},
        expr_case{"'\\q'", 0, {"Unknown '\\q' sequence", CHAR_OMITTED}},
        expr_case{"'\\''", 0, {"Unknown '\\'' sequence", CHAR_OMITTED}},
        expr_case{"'A\\qB'", 131, {"Unknown '\\q' sequence"}},
        expr_case{"'a", 97, {}},
        expr_case{"'A'Z", 65, {"Operation before 'Z' omited"}},
        expr_case{"defined X", 1, {}},
        expr_case{"defined(X)", 1, {}},
        expr_case{"defined ( X )", 1, {}},
        expr_case{"defined(Y)", 0, {}},
        expr_case{"defined(X) && defined(Y)", 0, {}},
        expr_case{"defined(X)Z", 1, {"Operation before 'Z' omited"}},
        expr_case{"defined + X", 1, {"One of ' (' expected"}},
        expr_case{"defined(X", 1, {CLOSE_EXPECTED}},
        expr_case{"defined", 0, {}},
        expr_case{"defined()", 0, {}},
        expr_case{"FOO + 1", 1, {}},
        expr_case{"X", 0, {}},
        expr_case{"1 = 2", 1, {"Unknown op-code '='"}},
        expr_case{"(1 = 2)", 1, {"Unknown op-code '='", CLOSE_EXPECTED, "Unknown op-code '='"}},
        expr_case{"((1 = 2))", 1,
                  {"Unknown op-code '='", CLOSE_EXPECTED, "Unknown op-code '='", CLOSE_EXPECTED,
                   "Unknown op-code '='"}},
        expr_case{"1 ? 2 : 3", 1, {"Unknown op-code '?'"}},
        expr_case{"1 & & 2", 0, {"Unknown unary operation &"}},
        expr_case{"()", 0, {"Unknown unary operation )", OPERAND_EXPECTED, CLOSE_EXPECTED}},
        expr_case{"12L", 12, {extra_in_number("12L")}},
        expr_case{"08", 0, {extra_in_number("08")}},
        expr_case{"0x", 0, {extra_in_number("0x")}}));

// Arithmetic is unsigned 16-bit: it wraps, and compares and shifts unsigned.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, EvalExprCases,
    testing::Values(
        expr_case{"-1", 65535, {}},
        expr_case{"-1 < 0", 0, {}},
        expr_case{"-1 > 0", 1, {}},
        expr_case{"65535 + 1", 0, {}},
        expr_case{"0 - 1", 65535, {}},
        expr_case{"-7 / 2", 32764, {}},
        expr_case{"7 % 2", 1, {}},
        expr_case{"-7 % 10", 9, {}},
        expr_case{"300 * 300", 24464, {}},
        expr_case{"65535 * 65535", 1, {}},
        expr_case{"-1 * -1", 1, {}},
        expr_case{"~0", 65535, {}},
        expr_case{"~65535", 0, {}},
        expr_case{"!0 + !7", 1, {}},
        expr_case{"+5", 5, {}},
        expr_case{"--5", 5, {}},
        expr_case{"6 & 3 | 8 ^ 12", 2 | 4, {}},
        expr_case{"1 << 15", 32768, {}},
        expr_case{"3 << 15", 32768, {}},
        expr_case{"1 << 16", 0, {}},
        expr_case{"-1 >> 15", 1, {}},
        expr_case{"-1 >> 16", 0, {}},
        expr_case{"1 << 31", 0, {}},
        expr_case{"1 << 32", 0, {}},
        expr_case{"-1 >> 32", 0, {}},
        expr_case{"1 << 65535", 0, {}},
        expr_case{"-1 >> -1", 0, {}},
        expr_case{"1 && 2", 1, {}},
        expr_case{"0 || 7", 1, {}}));

// Each level against the next: the results differ if either grouping were
// the other way round, and equal levels group from the left.
INSTANTIATE_TEST_SUITE_P(
    Precedence, EvalExprCases,
    testing::Values(
        expr_case{"8-4-2", 2, {}},
        expr_case{"7-2+1", 6, {}},
        expr_case{"64/4/2", 8, {}},
        expr_case{"2*3%4", 2, {}},
        expr_case{"1<<2<<3", 32, {}},
        expr_case{"1+2*3", 7, {}},
        expr_case{"1<2+3*4-5", 1, {}},
        expr_case{"1*2+3*4", 14, {}},
        expr_case{"1+2*3-4", 3, {}},
        expr_case{"1<<1+1", 4, {}},
        expr_case{"3<2<<1", 1, {}},
        expr_case{"2<3==1", 1, {}},
        expr_case{"6&2==2", 0, {}},
        expr_case{"3^1&2", 3, {}},
        expr_case{"3|1^1", 3, {}},
        expr_case{"0&&0|1", 0, {}},
        expr_case{"1||0&&0", 1, {}},
        expr_case{"!0*5", 5, {}},
        expr_case{"-1+2", 1, {}},
        expr_case{"1 + 2 * 3 << 1 == 14 && 1", 1, {}},
        expr_case{"2*3+4*5==26||0", 1, {}},
        expr_case{"3 | 4 ^ 5 & 6 == 7 < 8 << 9 + 10 * 11", 7, {}},
        expr_case{"10 * 11 + 9 << 8 > 7 == 1 & 5 ^ 4 | 8", 13, {}},
        expr_case{"(1 || 0) && 0", 0, {}}));

// Division by zero gives 0, reported only where diagnostics are on; shifts of
// 32 places or more give 0.
INSTANTIATE_TEST_SUITE_P(
    DivisionByZero, EvalExprCases,
    testing::Values(
        expr_case{"1 / 0", 0, {DIVISION_BY_ZERO}},
        expr_case{"5 % 0", 0, {DIVISION_BY_ZERO}},
        expr_case{"7 / (1 - 1) + 3", 3, {DIVISION_BY_ZERO}},
        expr_case{"1 / 0 && 0", 0, {DIVISION_BY_ZERO}},
        expr_case{"0 && 1 / 0", 0, {}},
        expr_case{"1 || 1 % 0", 1, {}},
        expr_case{"1 && 1 / 0", 0, {DIVISION_BY_ZERO}},
        expr_case{"0 && (1 / 0)", 0, {DIVISION_BY_ZERO}},
        expr_case{"0 && 1 + -(1 / 0)", 0, {DIVISION_BY_ZERO}}));

// A backslash that ends the text ends the constant and stands for nothing.
INSTANTIATE_TEST_SUITE_P(
    LoneBackslash, EvalExprCases,
    testing::Values(expr_case{"'\\", 0, {CHAR_OMITTED}},
                    expr_case{"'A\\", 65, {}},
                    expr_case{"'AB\\", 131, {}}));

// Numbers convert as signed 32-bit values, clamped, then keep their low 16
// bits; only the classic C forms are numbers.
INSTANTIATE_TEST_SUITE_P(
    Numbers, EvalExprCases,
    testing::Values(
        expr_case{"65536", 0, {}},
        expr_case{"70000", 4464, {}},
        expr_case{"2147483647", 65535, {}},
        expr_case{"2147483648", 65535, {}},
        expr_case{"4294967296", 65535, {}},
        expr_case{"4294967297", 65535, {}},
        expr_case{"99999999999999999999999999", 65535, {}},
        expr_case{"0x10000", 0, {}},
        expr_case{"0x1FFFF", 65535, {}},
        expr_case{"0xFFFFFFFFFF", 65535, {}},
        expr_case{"040000000000", 65535, {}},
        expr_case{"0b101", 0, {extra_in_number("0b101")}},
        expr_case{std::string(100, '9'), 65535, {}},
        expr_case{"1" + std::string(99, 'x'), 1, {extra_in_number("1" + std::string(78, 'x'))}}));

// When the left value decides "&&" or "||", only the first operand of the
// right side and the operator after it report; unary operands and the operand
// after an unknown character always report; both sides are evaluated.
INSTANTIATE_TEST_SUITE_P(
    ShortCircuitDiagnostics, EvalExprCases,
    testing::Values(
        expr_case{"0 && ''", 0, {CHAR_OMITTED}},
        expr_case{"0 && 1 + ''", 0, {}},
        expr_case{"0 && 1 + -''", 0, {CHAR_OMITTED}},
        expr_case{"0 && 1 + @''", 0, {CHAR_OMITTED}},
        expr_case{"1 || 1 + ''", 1, {}},
        expr_case{"0 || 1 + ''", 1, {CHAR_OMITTED}},
        expr_case{"1 && 1 + ''", 1, {CHAR_OMITTED}},
        expr_case{"0 && 1 = 2", 0, {"Unknown op-code '='"}},
        expr_case{"0 && 1 + 1 = 2", 0, {}},
        expr_case{"0 && 1 + (2 = 3)", 0, {}},
        expr_case{"1 && 1 + (2 = 3)", 1,
                  {"Unknown op-code '='", CLOSE_EXPECTED, "Unknown op-code '='"}},
        expr_case{"1 || (0 && '')", 1, {CHAR_OMITTED}},
        expr_case{"1 || 1 + (0 && '')", 1, {}},
        expr_case{"1 || 1 + '\\q'", 1, {"Unknown '\\q' sequence"}},
        expr_case{"0 && 1 + '\\q' + 2", 0, {"Unknown '\\q' sequence"}},
        expr_case{"0 && 1 + 12L", 0, {}},
        expr_case{"0 && 1 + (2", 0, {}},
        expr_case{"0 && 1 + defined + X", 0, {}},
        expr_case{"0 && 1 +", 0, {}},
        expr_case{"0 && 1 * 2 || 3", 1, {}},
        expr_case{"0 && 1 * 2 || ''", 0, {CHAR_OMITTED}}));

// Nesting deep enough to show that the work and the recursion stay linear in
// the length of the text, which is at most 1022 characters.
TEST_F(EvalExprTest, NestedFiveHundredDeep)
{
    check({std::string(500, '(') + "1" + std::string(500, ')'), 1, {}});
}

TEST_F(EvalExprTest, UnclosedGroupsEachReport)
{
    check({std::string(500, '(') + "1", 1, std::vector<std::string>(500, CLOSE_EXPECTED)});
}

TEST_F(EvalExprTest, LongChainsOfUnaryAndBinaryOperators)
{
    check({std::string(1000, '-') + "1", 1, {}});
    check({std::string(1001, '~') + "0", 65535, {}});
    std::string sum = "1";
    for (int i = 1; i < 511; ++i)
        sum += "+1";
    check({sum, 511, {}});
    std::string mixed = "1";
    for (int i = 1; i < 255; ++i)
        mixed += i % 2 ? "*1" : "+1";
    check({mixed, 128, {}});
}

TEST_F(EvalExprTest, UnknownCharactersInOperandPosition)
{
    check({std::string(1000, '@') + "3", 3, std::vector<std::string>(1000, "Unknown unary operation @")});
}

}  // namespace
