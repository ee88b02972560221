// Tests of pp_get_line: directive lines, conditional states, ordinary lines
// that begin with '#', #line, #error and conditionals across files.
#include "fusedec/preproc/directives.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/reader_test_support.h"
#include "fusedec/preproc/source_reader.h"
#include "tests/message_lines.h"

namespace {

using file_list = std::vector<std::pair<std::string, std::string>>;

struct header_run {
    std::vector<std::string> lines;  // what pp_get_line returned
    std::string output;              // messages, whole
};

// The texts that pp_pragma received, in order.
std::vector<std::string> pragmas;

}  // namespace

// The hook of this test program: it keeps what arrives.
void pp_pragma(const char* text) { pragmas.push_back(text); }

namespace {

void reset_preprocessor()
{
    pp_reset();
    pragmas.clear();
}

struct directive_case {
    const char* what;
    std::string header;
    std::vector<std::string> lines;
    std::string output;
};

class DirectivesTest : public testing::Test {
protected:
    void SetUp() override { reset_preprocessor(); }
    // Closes whatever source a test left open before the fixture's members, dir among them, are
    // destroyed.
    void TearDown() override { reset_preprocessor(); }

    // Reads main.h (with the other files beside it) as the header loader does.
    header_run run(const std::string& main_text, const file_list& others = {})
    {
        // A run can end with a conditional still open: after "#if 1" and "x" the state stays
        // COND_TAKING with depth 1. Without this reset the next case would start inside it.
        reset_preprocessor();
        dir.write("main.h", main_text);
        for (const auto& file : others)
            dir.write(file.first, file.second);
        header_run result;
        // Capture starts before pp_open, so messages from opening the file are compared too. If
        // the file does not open, the result simply has no lines.
        start_capture();
        if (pp_open("main.h") == 0) {
            char line[LINE_CAPACITY];
            while (pp_get_line(line, LINE_CAPACITY) == 0)
                result.lines.push_back(line);
        }
        result.output = end_capture();
        return result;
    }

    // Runs each case alone and compares the lines returned and the messages
    // whole; after every run the conditional state must agree with its depth.
    void check(const std::vector<directive_case>& cases)
    {
        for (const directive_case& c : cases) {
            SCOPED_TRACE(c.what);
            header_run result = run(c.header);
            EXPECT_EQ(result.lines, c.lines);
            EXPECT_EQ(result.output, c.output);
            // Holds after input that ended inside a conditional as well, since both sides are then
            // false.
            EXPECT_EQ(cond_state == COND_OUTSIDE, cond_depth == 0);
        }
    }

    scratch_cwd dir;
};

std::string repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// A word counts as a directive only when a blank or the end follows it, so "#if(1)" stops at the
// parenthesis and comes back whole. A lone '#' passes that test with an empty word, which matches
// no directive, and is returned too.
const std::vector<directive_case>& line_cases()
{
    static const std::vector<directive_case> cases = {
        {"blank and comment-only lines are dropped", "\n  \t\n/* c */\n  // d\nx\n", {"x"}, ""},
        {"ordinary lines are expanded, leading blanks kept", "#define A 1\n  A+A\n", {"  1+1"}, ""},
        {"blanks after the '#'", "  #  define A 2\nA\n", {"2"}, ""},
        {"a '#' alone is an ordinary line", "#\n", {"#"}, ""},
        {"'#' before punctuation is an ordinary line", "#;x\n", {"#;x"}, ""},
        {"a word followed by punctuation is no directive", "#if(1)\n#else;\n#endif;x\n#define(A) 1\n",
         {"#if(1)", "#else;", "#endif;x", "#define(A) 1"}, ""},
        {"directive words are case-sensitive", "#IF 0\n#Define A 1\nA\n", {"#IF 0", "#Define A 1", "A"}, ""},
        // The expansion drops tabs, so the tab after the word shows as the space.
        {"an unknown word keeps the rest, its blank written as a space", "#pin\t  a\tb\n#5 x\n",
         {"#pin   ab", "#5 x"}, ""},
        {"#define inside a skipped group has no effect", "#if 0\n#define A 1\n#endif\nA\n", {"A"}, ""},
        {"#ifdef of a macro with an empty body is true", "#define E\n#ifdef E\nyes\n#endif\n#ifndef E\nno\n#endif\n",
         {"yes"}, ""},
        {"#ifndef of an undefined name is true", "#ifndef U\nyes\n#else\nno\n#endif\n", {"yes"}, ""},
        {"#undef removes the macro", "#define A 1\n#undef A\n#ifdef A\nyes\n#endif\nA\n", {"A"}, ""},
        {"text after #else and #endif is ignored", "#if 0\n#else junk\nx\n#endif junk\n", {"x"}, ""},
    };
    return cases;
}

TEST_F(DirectivesTest, LinesAndDirectiveWords)
{
    check(line_cases());
}

// The truth of a condition is reduced to 0 or 1 before it is added to COND_SEEKING: "#if 2" and
// "#if -1" both give 4 + 1, COND_TAKING. Adding the raw value 2 would give 6, which is no state.
TEST_F(DirectivesTest, ConditionalStates)
{
    // A misplaced #else or #elif is reported and leaves the state alone. After a taken branch the
    // first #else gives COND_DONE_AFTER_ELSE, so the lines after a second one stay skipped; inside
    // a live #else the state remains COND_ELSE, so "f" is still returned.
    const std::vector<directive_case> cases = {
        {"#if 2 takes its branch, #else skipped", "#if 2\nt\n#else\ne\n#endif\n", {"t"}, ""},
        {"#if -1 takes its branch", "#if -1\nt\n#else\ne\n#endif\n", {"t"}, ""},
        {"#if 0 takes the #else", "#if 0\nt\n#else\ne\n#endif\nafter\n", {"e", "after"}, ""},
        {"first true #elif is taken", "#if 0\na\n#elif 0\nb\n#elif 1\nc\n#elif 1\nd\n#else\ne\n#endif\n", {"c"}, ""},
        {"#elif after a taken branch is not evaluated", "#if 1\na\n#elif 1/0\nb\n#endif\n", {"a"}, ""},
        {"#if 1 / #elif 0 / #else / #endif draws no message", "#if 1\na\n#elif 0\nb\n#else\nc\n#endif\n", {"a"}, ""},
        {"#if 0 / #elif 1 / #elif / #else", "#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif\n", {"b"}, ""},
        {"second #else after a taken branch", "#if 1\na\n#else\nb\n#else\nc\n#endif\n", {"a"},
         "**Error** main.h(5): Misplaced else directive\n\a"},
        {"#elif after the #else of a taken branch", "#if 1\na\n#elif 1\n#else\n#elif 1\nc\n#endif\n", {"a"},
         "**Error** main.h(5): Misplaced elif directive\n\a"},
        {"second #else after the #else branch", "#if 0\n#else\ne\n#else\nf\n#endif\n", {"e", "f"},
         "**Error** main.h(4): Misplaced else directive\n\a"},
        {"#elif after the #else branch", "#if 0\n#else\ne\n#elif 1\nf\n#endif\n", {"e", "f"},
         "**Error** main.h(4): Misplaced elif directive\n\a"},
        {"#else, #elif and #endif outside any conditional", "#else\n#elif 1\n#endif\nx\n", {"x"},
         "**Error** main.h(1): Misplaced else directive\n\a"
         "**Error** main.h(2): Misplaced elif directive\n\a"
         "**Error** main.h(3): Misplaced endif directive\n\a"},
        {"a nest inside #if 0 is skipped whole", "#if 0\n#ifdef A\nin\n#else\nin2\n#endif\nout\n#else\ne\n#endif\n",
         {"e"}, ""},
        {"a nest inside a finished conditional is skipped whole",
         "#if 1\na\n#elif 1\n#if 1\nb\n#else\nc\n#endif\nd\n#endif\nz\n", {"a", "z"}, ""},
        {"a nest after the #else of a taken branch is skipped whole",
         "#if 1\na\n#else\n#if 1\nb\n#else\nc\n#endif\n#else\n#endif\nz\n", {"a", "z"},
         "**Error** main.h(9): Misplaced else directive\n\a"},
        {"the skip counts only exact words",
         "#if 0\n#if 1\n# ifdef X\n#IF 1\n#ifx\n#endifx\n#endif\t// c\n#ENDIF\n#endif\n#endif\nz\n", {"z"}, ""},
        {"an #if inside a skipped group is still evaluated", "#if 0\n#if 1/0\n#endif\n#endif\n", {},
         "**Error** main.h(2): Division by zero\n\a"},
        {"#error, #include and #line in a skipped group do nothing",
         "#if 0\n#error no\n#include nonsense\n#line 99\n#endif\n#error yes\n", {},
         "**Error** main.h(6): yes\n\a"},
        {"end of input inside a conditional", "#if 1\nx\n", {"x"},
         "**Error** main.h(3): Unexpected EOF in conditional\n\a"},
        {"end of input while a nest is skipped", "#if 0\n#if 1\nx\n", {},
         "**Error** main.h(4): Unexpected EOF in conditional\n\a"},
        {"nesting inside a skipped group has no limit",
         "#if 0\n" + repeat("#if 1\n", 100) + repeat("#endif\n", 100) + "#endif\nz\n", {"z"}, ""},
    };
    // In a skipped group the operand of an outer #if is evaluated before cond_open decides to
    // skip, which is why "#if 1/0" reports there, while an #elif after a taken branch returns
    // before its operand is looked at. Conditionals deeper in a skipped nest only move a level
    // counter and use no cond_stack entry, so 100 of them pass.
    check(cases);
}

TEST_F(DirectivesTest, PragmaTextArrivesExpandedAndReturnsNoLine)
{
    const struct {
        const char* what;
        std::string header;
        std::vector<std::string> pragmas;
    } cases[] = {
        {"the text after the word and its blanks", "#pragma anything  at all\nx\n", {"anything  at all"}},
        {"macros are expanded, tabs dropped", "#define P once\n#pragma P(\tP)\n", {"once(once)"}},
        {"an empty pragma", "#pragma\n#pragma  \t\n", {"", ""}},
        {"one call per line, in order", "#pragma a\n#pragma b\n", {"a", "b"}},
        {"nothing from a skipped group", "#if 0\n#pragma no\n#else\n#pragma yes\n#endif\n", {"yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        header_run result = run(c.header);
        EXPECT_EQ(pragmas, c.pragmas);
        EXPECT_EQ(result.output, "");
        for (const std::string& line : result.lines)
            EXPECT_EQ(line.rfind("#pragma", 0), std::string::npos) << line;
    }
}

TEST_F(DirectivesTest, PragmaTooLongAfterExpansionArrivesCut)
{
    // One body has to fit in the #define line, 610 characters in all, while two bodies and a
    // space, 1201 characters, have to exceed LINE_CAPACITY - 1. Keep the length within those
    // bounds if LINE_CAPACITY changes.
    const std::string long_body(600, 'b');
    header_run result = run("#define B " + long_body + "\n#pragma B B\n");
    ASSERT_EQ(pragmas.size(), 1u);
    EXPECT_EQ(pragmas[0], (long_body + " " + long_body).substr(0, LINE_CAPACITY - 1));
    EXPECT_EQ(result.output, "**Error** main.h(2): Line after macro expansion too long\n\a");
}

TEST_F(DirectivesTest, ConditionalsNestedToTheLimitAreAccepted)
{
    // COND_LIMIT - 1 true conditionals and one false one fill cond_stack exactly: the last opens
    // at depth COND_LIMIT - 1 and takes the final slot. The empty output shows that the #endif
    // lines closed them all, since an open one would be reported at the end of input.
    header_run result = run(repeat("#if 1\n", COND_LIMIT - 1) + "#if 0\n#else\nin\n" +
                            repeat("#endif\n", COND_LIMIT) + "ok\n");
    EXPECT_EQ(result.lines, (std::vector<std::string>{"in", "ok"}));
    EXPECT_EQ(result.output, "");
}

TEST_F(DirectivesTest, OneConditionalPastTheLimitIsFatal)
{
    const struct {
        std::string header;
        int line;  // of the conditional past the limit
    } cases[] = {
        {repeat("#if 1\n", COND_LIMIT + 1), COND_LIMIT + 1},
        {repeat("#if 0\n#else\n", COND_LIMIT) + "#ifdef X\n", 2 * COND_LIMIT + 1},
    };
    for (const auto& c : cases) {
        dir.write("main.h", c.header);
        // The lines read are thrown away: what matters is that pp_get_line meets the fatal message
        // before the input ends.
        EXPECT_FATAL_RUN({
            reset_preprocessor();
            char line[LINE_CAPACITY];
            if (pp_open("main.h") == 0)
                while (pp_get_line(line, LINE_CAPACITY) == 0) {
                }
        });
        EXPECT_EQ(read_fatal_output(),
                  fatal_line("main.h(" + std::to_string(c.line) + ")", "Conditional nested too deeply"));
    }
}

TEST_F(DirectivesTest, ConditionalsAndPositionsAcrossFiles)
{
    const struct {
        const char* what;
        std::string main_text;
        file_list others;
        std::vector<std::string> lines;
        std::string output;
    } cases[] = {
        {"#if opened in an included file, closed in the includer", "#include \"a.h\"\nx\n#endif\ny\n",
         {{"a.h", "#if 1\n"}}, {"x", "y"}, ""},
        {"a false #if in an included file skips the includer's lines", "#include \"a.h\"\nx\n#endif\ny\n",
         {{"a.h", "#if 0\n"}}, {"y"}, ""},
        {"a skipped nest runs on past the end of the included file", "#include \"a.h\"\nx\n#endif\ny\n",
         {{"a.h", "#if 0\n#if 1\n"}}, {}, "**Error** main.h(5): Unexpected EOF in conditional\n\a"},
        {"messages inside and after an included file", "a\n#include \"inc.h\"\n#error after\n",
         {{"inc.h", "#error inside\nb\n"}}, {"a", "b"},
         "**Error** inc.h(1): inside\n\a**Error** main.h(3): after\n\a"},
        {"a macro names the file", "#define F \"inc.h\"\n#include F\nc\n", {{"inc.h", "b\n"}}, {"b", "c"}, ""},
        {"an operand that is no name", "#include nothing\nc\n", {},
         {"c"}, "**Error** main.h(1): Bad file name format in include directive\n\a"},
        {"#include in a skipped group checks nothing", "#if 0\n#include nothing\n#endif\nc\n", {}, {"c"}, ""},
        {"#line in an included file changes only that file", "#include \"inc.h\"\n#error after\n",
         {{"inc.h", "#line 40 \"other.h\"\n#error inside\n"}},
         {}, "**Error** other.h(40): inside\n\a**Error** main.h(2): after\n\a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        header_run result = run(c.main_text, c.others);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(result.output, c.output);
    }
}

TEST_F(DirectivesTest, LineDirective)
{
    // The directive stores the number less one, because reading the next line adds it back: 100 is
    // kept as 99. Only the low 16 bits count, taken as signed: 65537 gives 1, and the huge number,
    // clamped to 2147483647, has low bits 65535 and shows as -1. The first word runs to a blank,
    // so in 20"foo.h" the name is swallowed with it and main.h stays.
    const std::vector<directive_case> cases = {
        {"number and quoted name", "#line 100 \"foo.h\"\n#error here\n", {}, "**Error** foo.h(100): here\n\a"},
        {"number only", "#line 7\n#error here\n", {}, "**Error** main.h(7): here\n\a"},
        {"numbering goes on from the number", "#line 50\na\n#error here\n", {"a"},
         "**Error** main.h(51): here\n\a"},
        {"a word without digits gives 0", "#line abc\n#error here\n", {}, "**Error** main.h(0): here\n\a"},
        {"digits then other characters", "#line 12x\n#error here\n", {}, "**Error** main.h(12): here\n\a"},
        {"a sign", "#line +3\n#error here\n", {}, "**Error** main.h(3): here\n\a"},
        {"low 16 bits", "#line 65537\n#error here\n", {}, "**Error** main.h(1): here\n\a"},
        {"negative", "#line -1\n#error here\n", {}, "**Error** main.h(-1): here\n\a"},
        {"a huge number clamps to 32 bits first", "#line 99999999999\n#error here\n", {},
         "**Error** main.h(-1): here\n\a"},
        {"angle brackets fall away", "#line 5 <bar.h> more\n#error here\n", {}, "**Error** bar.h(5): here\n\a"},
        {"apostrophes fall away", "#line 10 'q.h'\n#error here\n", {}, "**Error** q.h(10): here\n\a"},
        {"a quote right after the number is part of the first word", "#line 20\"foo.h\"\n#error here\n", {},
         "**Error** main.h(20): here\n\a"},
        {"an empty name changes nothing", "#line 9 \"\"\n#error here\n", {}, "**Error** main.h(9): here\n\a"},
        {"the operand is expanded", "#define N 42\n#define NAME \"m.h\"\n#line N NAME\n#error here\n", {},
         "**Error** m.h(42): here\n\a"},
        {"no operand", "#line\n#line  \t\n#error here\n", {},
         "*Warning* main.h(1): Missing line number in 'line' directive\n\a"
         "*Warning* main.h(2): Missing line number in 'line' directive\n\a"
         "**Error** main.h(3): here\n\a"},
    };
    check(cases);
}

TEST_F(DirectivesTest, ErrorDirective)
{
    // Blanks before the text are skipped and those after it are kept, so an operand of nothing but
    // blanks counts as no text and gives User error. An #error does not end the input: the line
    // after it is still returned.
    const std::vector<directive_case> cases = {
        {"percent signs are shown, never read as a format", "#error 100% sure %s %d %n\n", {},
         "**Error** main.h(1): 100% sure %s %d %n\n\a"},
        {"no text", "#error\n", {}, "**Error** main.h(1): User error\n\a"},
        {"only blanks", "#error  \t \n", {}, "**Error** main.h(1): User error\n\a"},
        {"trailing blanks are kept", "#error x  \n", {}, "**Error** main.h(1): x  \n\a"},
        {"the text is expanded", "#define E boom\n#error E went off\n", {}, "**Error** main.h(2): boom went off\n\a"},
        {"processing goes on", "#error one\nx\n", {"x"}, "**Error** main.h(1): one\n\a"},
    };
    check(cases);
}

}  // namespace
