// Tests of macro expansion: invocations and their arguments, the busy mark,
// the hard end of a body, the #if mode, the capacity of the output, and
// chains of macros as long as a large header.
#include "fusedec/preproc/macro_expand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/macro_defs.h"
#include "tests/captured_stdout.h"

namespace {

const std::string WRONG_COUNT = "**Error** regs.h(12): Wrong number of parameters into 'define'\n\a";
const std::string TOO_LONG = "**Error** regs.h(12): Line after macro expansion too long\n\a";

struct expansion {
    std::string text;
    int16_t result;
    std::string messages;
};

class MacroExpandTest : public testing::Test {
protected:
    void SetUp() override
    {
        clear_macro_table();
        src_name = "regs.h";
        src_line = 12;
    }
    void TearDown() override { clear_macro_table(); }

    static void define(const std::vector<std::string>& operands)
    {
        for (std::string operand : operands)
            define_macro(&operand[0]);
    }

    static expansion expand(const std::string& text, int16_t capacity = LINE_CAPACITY, int16_t if_mode = 0)
    {
        std::vector<char> out(capacity + 1, '#');
        start_capture();
        const int16_t result = expand_line(out.data(), capacity, text.c_str(), if_mode);
        const std::string messages = end_capture();
        EXPECT_EQ(out[capacity], '#') << "wrote past the capacity";
        return {out.data(), result, messages};
    }

    // No macro may stay busy once a line has been expanded.
    static void expect_all_idle()
    {
        idle_violations = 0;
        walk(&macro_table, [](tree_node* node) -> int16_t {
            if (static_cast<macro_def*>(node)->arg_slots[0])
                ++idle_violations;
            return 0;
        });
        EXPECT_EQ(idle_violations, 0);
    }
    static int idle_violations;
};
int MacroExpandTest::idle_violations = 0;

TEST_F(MacroExpandTest, ExpandsAsTheTableOfCasesSays)
{
    struct row {
        std::vector<std::string> definitions;
        std::string text;
        int16_t if_mode;
        std::string result;
        std::string messages;
    };
    const std::vector<row> rows = {
        {{"A A+1"}, "A", 0, "A+1", ""},
        {{"A A+1"}, "A A", 0, "A+1 A+1", ""},
        {{"A B", "B A"}, "A", 0, "A", ""},
        // A body that ends in an invocation keeps its macro busy until the
        // invoked body has ended, also when the invocation ends an argument.
        {{"A B", "B C", "C A B"}, "A B C", 0, "A B B B C C", ""},
        {{"f(x) x", "G f(H)", "H G"}, "G G", 0, "G G", ""},
        {{"f(x) g(x x)", "g(y) [y f(y)]"}, "f(a)+f(b)", 0, "[a a f(a a)]+[b b f(b b)]", ""},
        {{"f(x) x*2"}, "f(3)", 0, "3*2", ""},
        {{"f(x) x*2"}, "f (3)", 0, "3*2", ""},
        {{"f(x) x*2"}, "f", 0, "f", ""},
        {{"f(x) x*2"}, "f  +1", 0, "f  +1", ""},
        {{"f(x) x*2"}, "f(f(3))", 0, "f(3)*2", ""},
        {{"f(x) [x]"}, "f( a )", 0, "[ a ]", ""},
        {{"f(x) [x]"}, "f((1,2)) f([1,2]) f({1,2})", 0, "[(1,2)] [[1,2]] [{1,2}]", ""},
        {{"f(x) [x]"}, "f(a,b)", 0, "[a]", WRONG_COUNT},
        {{"f(x) [x]"}, "f()", 0, "[]", ""},
        {{"g(a,b) a-b"}, "g(1)", 0, "1-", WRONG_COUNT},
        {{"g(a,b) a-b"}, "g(,2)", 0, "-2", ""},
        {{"g(a,b) a-b"}, "g(1,2,3)", 0, "1-2", WRONG_COUNT},
        {{"J(a,b) a##b"}, "J(x,y)", 0, "xy", ""},
        {{"J(a,b) a##b", "xy 5"}, "J(x,y)", 0, "5", ""},
        {{"CALL(h) h(2)", "sq(x) x*x"}, "CALL(sq)", 0, "2*2", ""},
        {{"F f", "f(x) x+1"}, "F(2)", 0, "f(2)", ""},
        {{"X 1"}, "\"X\" 'X' X", 0, "\"X\" 'X' 1", ""},
        {{"X 1"}, "\"a\\\"X\" X", 0, "\"a\\\"X\" 1", ""},
        {{"10 ten"}, "10 0x10", 0, "ten 0x10", ""},
        {{"X 1"}, "X(2)", 0, "1(2)", ""},
        {{"X 1"}, "defined X", 1, "defined X", ""},
        {{"X 1"}, "defined ( X )", 1, "defined(X )", ""},
        {{"X 1"}, "defined X", 0, "defined 1", ""},
        {{"X 1"}, "defined", 1, "defined ", ""},
        {{"X 1"}, "definedX X", 1, "definedX 1", ""},
        {{"X 1"}, "!defined X && X", 1, "!defined X && 1", ""},
        {{"HAS(m) defined(m)", "X 1"}, "HAS(X)", 1, "defined(X)", ""},
        {{"HAS(m) defined(m)", "X 1"}, "HAS(X)", 0, "defined(1)", ""},
        {{}, "a\tb", 0, "ab", ""},
        {{}, "a \x01\x1f b", 0, "a  b", ""},
        {{}, "a   b", 0, "a   b", ""},
        // An argument list the text ends inside still gives its arguments.
        {{"f(x) x+1"}, "f(1", 0, "1+1", ""},
        {{"g(a,b) a-b"}, "g(1, (2", 0, "1- (2", ""},
        // Quotes protect commas and brackets; the bracket kinds are not matched.
        {{"f(x) [x]"}, "f(\"a,b)\")", 0, "[\"a,b)\"]", ""},
        {{"f(x) [x]"}, "f(')')", 0, "[')']", ""},
        {{"f(x) [x]"}, "f(a]b)", 0, "[a]b]", ""},
        {{"f(x) [x]"}, "f((a]),b)", 0, "[(a]],b)", ""},
        // Blanks inside arguments stay; tabs of the source text go.
        {{"f(x) [x]"}, "f(\ta\t)", 0, "[a]", ""},
        // A body's literal without its closing quote ends with the body.
        {{"Q \"abc"}, "Q+1", 0, "\"abc+1", ""},
        // The end of a body is hard: the argument list must be inside it.
        {{"CALL(h) h", "sq(x) x*x"}, "CALL(sq)(3)", 0, "sq(3)", ""},
        {{"P(x) x", "G(y) y"}, "P(G)(1)", 0, "G(1)", ""},
        // Arguments are read where the body uses them, without being expanded
        // first: an invocation of the macro inside its own argument stays.
        {{"f(x) <x>"}, "f(f(1))", 0, "<f(1)>", ""},
        {{"f(x) <x>", "X 7"}, "f(X)", 0, "<7>", ""},
        {{"two(a,b) b a", "one(x) two(x,x!)"}, "one(z)", 0, "z! z", ""},
        // A marker byte that was written inside a literal reads its argument;
        // control bytes above the parameter count are dropped.
        {{"L(a) \"[\x01]\""}, "L(z)", 0, "\"[z]\"", ""},
        {{"T \"a\tb\""}, "T", 0, "\"ab\"", ""},
    };
    for (const row& r : rows) {
        clear_macro_table();
        define(r.definitions);
        const expansion e = expand(r.text, LINE_CAPACITY, r.if_mode);
        EXPECT_EQ(e.text, r.result) << r.text;
        EXPECT_EQ(e.result, 0) << r.text;
        EXPECT_EQ(e.messages, r.messages) << r.text;
        expect_all_idle();
    }
}

TEST_F(MacroExpandTest, NamesAreLookedUpByTheirFirst32Characters)
{
    const std::string name_32(LOOKUP_LENGTH, 'N');
    const std::string name_40 = std::string(LOOKUP_LENGTH + 8, 'L');
    define({name_40 + " long", name_32 + " short"});
    EXPECT_EQ(expand(name_40).text, name_40);
    EXPECT_EQ(expand(name_32 + "MORE " + name_32).text, "short short");
}

TEST_F(MacroExpandTest, OutputStopsAtCapacityLessOne)
{
    define({"A 12345", "f(x) x x x"});
    struct row {
        std::string text;
        int16_t capacity;
        std::string result;
        int16_t code;
    };
    const std::vector<row> rows = {
        {"abcdefg", 8, "abcdefg", 0},
        {"abcdefgh", 8, "abcdefg", 1},
        {"A", 6, "12345", 0},
        {"A", 5, "1234", 1},
        {"x A", 7, "x 1234", 1},
        {"\"abcdefgh\"", 6, "\"abcd", 1},
        // A literal that exactly fits, and one a character too long for the room.
        {"x \"abcd\"", 9, "x \"abcd\"", 0},
        {"x \"abcd\"", 8, "x \"abcd", 1},
        // Runs of characters that are neither words nor literals, cut in
        // the middle and exactly filling the room.
        {"(a+b)*(c-d)", 7, "(a+b)*", 1},
        {"((--)) ", 8, "((--)) ", 0},
        {"f(ab)", 9, "ab ab ab", 0},
        {"f(ab)", 8, "ab ab a", 1},
        {"", 1, "", 0},
        {"a", 1, "", 1},
    };
    for (const row& r : rows) {
        const expansion e = expand(r.text, r.capacity);
        EXPECT_EQ(e.text, r.result) << r.text << " in " << r.capacity;
        EXPECT_EQ(e.result, r.code) << r.text << " in " << r.capacity;
        EXPECT_EQ(e.messages, r.code ? TOO_LONG : "") << r.text << " in " << r.capacity;
        expect_all_idle();
    }
}

TEST_F(MacroExpandTest, MacrosUnderWayWhenALineIsCutExpandNextTime)
{
    define({"OUTER(a) [INNER(a a)]", "INNER(b) b-b", "LONG 123456789"});
    EXPECT_EQ(expand("OUTER(xyz)", 10).text, "[xyz xyz-");
    expect_all_idle();
    EXPECT_EQ(expand("OUTER(LONG)", 12).text, "[123456789 ");
    expect_all_idle();
    const expansion e = expand("OUTER(xyz) LONG");
    EXPECT_EQ(e.text, "[xyz xyz-xyz xyz] 123456789");
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.messages, "");
}

TEST_F(MacroExpandTest, LongArgumentsAreKeptWhole)
{
    define({"f(x) <x>", "g(y) f(y y)"});
    const std::string arg(3000, 'a');
    const expansion direct = expand("f(" + arg + ")", 4000);
    EXPECT_EQ(direct.text, "<" + arg + ">");
    EXPECT_EQ(direct.messages, "");
    // An argument built from a spliced one grows past 1024 bytes as well.
    const std::string half(700, 'b');
    const expansion spliced = expand("g(" + half + ")", 2000);
    EXPECT_EQ(spliced.text, "<" + half + " " + half + ">");
    EXPECT_EQ(spliced.messages, "");
}

// A literal of 65,538 characters, made as a header would make it, from short
// lines: the apostrophe that opens it is the last argument on the line, so it
// runs to the line's end; fifteen levels of "x x" double the other argument
// to 65,535 characters; L joins the two, and its ")T" after them is inside the
// literal too. So M's argument list never closes and T is part of the
// literal. Were the literal's length cut to 16 bits, only 2 of its characters
// would count: the ")" would end M's list and T would be looked up.
TEST_F(MacroExpandTest, LiteralOf65538CharactersBuiltFromArgumentsStaysWhole)
{
    constexpr int LEVELS = 15;
    for (int i = 0; i < LEVELS; ++i)
        define({"D" + std::to_string(i) + "(x,q) " +
                (i + 1 < LEVELS ? "D" + std::to_string(i + 1) : std::string("L")) + "(x x,q"});
    define({"L(x,q) M(q##x)T", "M(a) ok", "T looked_up"});
    const expansion e = expand("D0(a,'");
    EXPECT_EQ(e.text, "ok");
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.messages, "");
    expect_all_idle();
}

// A header of many names, each defined as the next: the expansion is as deep
// as the chain is long.
constexpr int CHAIN_LENGTH = 100000;

void define_chain(const std::string& last_body)
{
    for (int i = 0; i < CHAIN_LENGTH; ++i) {
        std::string operand = "M" + std::to_string(i) + " " +
                              (i + 1 < CHAIN_LENGTH ? "M" + std::to_string(i + 1) : last_body);
        define_macro(&operand[0]);
    }
}

TEST_F(MacroExpandTest, ChainOfMacrosEachNamingTheNextExpands)
{
    define_chain("end");
    EXPECT_EQ(expand("M0+M99990").text, "end+end");
    EXPECT_EQ(expand("M0", LINE_CAPACITY, 1).text, "end");
    expect_all_idle();
}

TEST_F(MacroExpandTest, ChainCutAtItsDeepestEndLeavesEveryMacroIdle)
{
    define_chain(std::string(40, 'z'));
    const expansion cut = expand("M0", 21);
    EXPECT_EQ(cut.text, std::string(20, 'z'));
    EXPECT_EQ(cut.result, 1);
    EXPECT_EQ(cut.messages, TOO_LONG);
    expect_all_idle();
    EXPECT_EQ(expand("M5").text, std::string(40, 'z'));
}

TEST_F(MacroExpandTest, ChainOfFunctionLikeMacrosPassesItsArgumentDown)
{
    for (int i = 0; i < CHAIN_LENGTH; ++i) {
        std::string operand = "F" + std::to_string(i) + "(x) " +
                              (i + 1 < CHAIN_LENGTH ? "F" + std::to_string(i + 1) + "(x)" : "[x]");
        define_macro(&operand[0]);
    }
    EXPECT_EQ(expand("F0(arg)").text, "[arg]");
    expect_all_idle();
}

}  // namespace
