// Tests of #define and #undef: the stored form of bodies, the redefinition
// rule, removal, the definedness test and the walk over all macros.
#include "fusedec/preproc/macro_defs.h"
#include "tests/captured_stdout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"

namespace {

// Every test works on the program-wide macro table, so the fixture empties it on both sides of a
// test, and a macro left by one test can't turn another's definition into a redefinition.
class MacroDefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The name and line set after this are what the expected messages carry as "pins.h(7)".
        clear_macro_table();
        src_name = "pins.h";
        src_line = 7;
    }
    void TearDown() override { clear_macro_table(); }

    // Runs define_macro on a copy of the operand and gives what it printed.
    static std::string define(const std::string& operand)
    {
        // The operand is taken as a writable char*, so the call gets its own copy; &line[0] is
        // valid even for an empty operand, where it refers to the terminator.
        std::string line = operand;
        start_capture();
        define_macro(&line[0]);
        return end_capture();
    }

    static std::string undef(const std::string& operand)
    {
        std::string line = operand;
        start_capture();
        undef_macro(&line[0]);
        return end_capture();
    }

    // Looks the name up in full, unlike pp_defined, which cuts it at 32 characters. The link found
    // holds null when there is no such macro, and the cast keeps it null.
    static const macro_def* record(const std::string& name)
    {
        return static_cast<const macro_def*>(*find_link(&macro_table, name.c_str()));
    }
};

const std::string MISSING_BRACKET = "**Error** pins.h(7): ) expected\n\a";
const std::string TOO_MANY = "**Error** pins.h(7): Too many parameters in 'define'\n\a";

// Builds a parenthesised list of distinct names: 3 gives "(p1,p2,p3)", 0 gives "()".
std::string param_list(int count)
{
    std::string list = "(";
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + std::string("p") + std::to_string(i);
    return list + ")";
}

TEST_F(MacroDefsTest, DefinitionsAreStoredInStoredForm)
{
    struct row {
        std::string operand;
        std::string name;
        int16_t param_count;
        std::string body;
    };
    // A blank before the bracket makes "F (a) a" object-like, with the list as part of its body.
    // "F() 1" counts 1 parameter, since the count is the commas plus one. In "a ## b" the operator
    // goes but the blanks on each side leave a space each, hence two between the markers.
    const std::vector<row> rows = {
        {"X", "X", 0, ""},
        {"F(a,b) a+b", "F", 2, "\x01+\x02"},
        {"F (a) a", "F", 0, "(a) a"},
        {"F() 1", "F", 1, "1"},
        {"F( a , b ) b-a", "F", 2, "\x02-\x01"},
        {"X   1 \t +  2   ", "X", 0, "1 + 2"},
        {"S(a) \"a\" a", "S", 1, "\"a\" \x01"},
        {"N 5>3", "N", 0, "5>3"},
        {"7 seven", "7", 0, "seven"},
        {"J(a,b) a##b", "J", 2, std::string("\x01\x02")},
        {"J(a,b) a ## b", "J", 2, "\x01  \x02"},
        {"J(a,b) x##y", "J", 2, "xy"},
        // A tab after the name makes the macro object-like like a space.
        {"X\t(1)", "X", 0, "(1)"},
        // The name is the leading word; without one it is empty.
        {"+3", "", 0, "+3"},
        {"", "", 0, ""},
        {"(a) a", "", 1, "\x01"},
        // Parameter names are matched whole, with case, the first one winning.
        {"F(a,a) a", "F", 2, "\x01"},
        {"F(ab,a) a ab abc A", "F", 2, "\x02 \x01 abc A"},
        {"F(a b) ab a", "F", 1, "\x01 a"},
        {"F(a,,b) b", "F", 3, "\x03"},
        {"F(a+b) a+b", "F", 1, "a+b"},
        {"F(1) 1+x1", "F", 1, "\x01+x1"},
        // Literals are copied as they are, tabs and escaped quotes included.
        {"T(a) 'a\ta' a", "T", 1, "'a\ta' \x01"},
        {"T(a) \"a\\\"a\" a", "T", 1, "\"a\\\"a\" \x01"},
        {"T(a) a \"a", "T", 1, "\x01 \"a"},
        {"T(a) \"a  ##  a\"", "T", 1, "\"a  ##  a\""},
        {"F(x) x)(", "F", 1, "\x01)("},
        {"F(a)b", "F", 1, "b"},
        {"F" + param_list(MAX_PARAMS) + " p31 p1", "F", MAX_PARAMS, "\x1f \x01"},
    };
    for (const row& r : rows) {
        // Many rows define F again; without a fresh table they would print the redefinition
        // warning instead of nothing.
        clear_macro_table();
        EXPECT_EQ(define(r.operand), "") << r.operand;
        // Has to stop the test on null, since the checks below read through m.
        const macro_def* m = record(r.name);
        ASSERT_NE(m, nullptr) << r.operand;
        EXPECT_EQ(m->param_count, r.param_count) << r.operand;
        EXPECT_EQ(std::string(m->body), r.body) << r.operand;
        // A null slot 0 means idle. Object-like macros have that one slot too, so the check holds
        // for every row.
        EXPECT_EQ(m->arg_slots[0], nullptr) << r.operand;
    }
}

TEST_F(MacroDefsTest, UnclosedParameterListDefinesNothing)
{
    // F exists beforehand so that the failed definition below can be seen to leave the old record
    // as it was, while G shows that no new one is entered.
    EXPECT_EQ(define("F 1"), "");
    EXPECT_EQ(define("F(a"), MISSING_BRACKET);
    EXPECT_EQ(define("G(a, b c"), MISSING_BRACKET);
    EXPECT_EQ(std::string(record("F")->body), "1");
    EXPECT_EQ(record("F")->param_count, 0);
    EXPECT_EQ(record("G"), nullptr);
}

TEST_F(MacroDefsTest, MoreThan31ParametersDefinesNothing)
{
    EXPECT_EQ(define("F 1"), "");
    // Arguments are stored as bytes 1 to 31; a 32nd would be byte 32, the space, and could not be
    // told from a blank in the body.
    EXPECT_EQ(define("F" + param_list(MAX_PARAMS + 1) + " p32"), TOO_MANY);
    // Parameters without a name count as well, since it is the commas that are counted.
    EXPECT_EQ(define("G(,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,) 1"), TOO_MANY);
    EXPECT_EQ(std::string(record("F")->body), "1");
    EXPECT_EQ(record("G"), nullptr);
    EXPECT_EQ(macro_table.count, 1u);
}

TEST_F(MacroDefsTest, RedefinitionIsSilentOnlyWhenTheStoredFormsAgree)
{
    const std::string warning_f = "*Warning* pins.h(7): Redefinition of 'F' is not identical\n\a";
    EXPECT_EQ(define("F(x) x+1"), "");
    const macro_def* first = record("F");
    // Both definitions are stored as "\x01+1" with one parameter, so the other parameter name and
    // the extra blanks make no difference, and the record stays where it is.
    EXPECT_EQ(define("F(y)   y+1  "), "");
    EXPECT_EQ(record("F"), first);
    EXPECT_EQ(define("F(y) y+2"), warning_f);
    EXPECT_EQ(std::string(record("F")->body), "\x01+2");

    // Either way the table ends up with the second definition's meaning.
    struct row {
        std::string first;
        std::string second;
        bool identical;
        int16_t param_count;
        std::string body;
    };
    // The parameter count is compared as well as the body: "F(a,b) 1" and "F(a) 1" share the body
    // "1" but have 2 and 1 parameters. Literals are stored unchanged, so "a" and "b" in quotes
    // differ even where each spells its own macro's parameter.
    const std::vector<row> rows = {
        {"F(a,b) 1", "F(a) 1", false, 1, "1"},
        {"F(a) 1", "F 1", false, 0, "1"},
        {"F() 1", "F(a) 1", true, 1, "1"},
        {"F a+b", "F a + b", false, 0, "a + b"},
        {"F  a  +  b", "F a + b", true, 0, "a + b"},
        {"F", "F ", true, 0, ""},
        {"F a##b", "F ab", true, 0, "ab"},
        {"F(a) \"a\"", "F(b) \"b\"", false, 1, "\"b\""},
    };
    for (const row& r : rows) {
        clear_macro_table();
        EXPECT_EQ(define(r.first), "");
        EXPECT_EQ(define(r.second), r.identical ? "" : warning_f) << r.first << " then " << r.second;
        EXPECT_EQ(record("F")->param_count, r.param_count) << r.second;
        EXPECT_EQ(std::string(record("F")->body), r.body) << r.second;
    }
}

TEST_F(MacroDefsTest, UndefRemovesTheNamedMacroOnly)
{
    define("X 1");
    define("Y 2");
    // With no leading word, this defines the macro whose name is empty.
    define(" empty");
    // Done without the undef helper, which drops its copy: the line is needed afterwards to see
    // the NUL written just after the name.
    std::string line = "X trailing text";
    start_capture();
    undef_macro(&line[0]);
    EXPECT_EQ(end_capture(), "");
    EXPECT_EQ(std::string(line.c_str()), "X");
    EXPECT_EQ(record("X"), nullptr);
    EXPECT_NE(record("Y"), nullptr);

    EXPECT_EQ(undef("Z"), "");
    EXPECT_EQ(undef("X"), "");
    EXPECT_NE(record("Y"), nullptr);
    EXPECT_NE(record(""), nullptr);
    // No word starts this operand, so it names the empty macro and removes that one.
    EXPECT_EQ(undef("+"), "");
    EXPECT_EQ(record(""), nullptr);
    EXPECT_NE(record("Y"), nullptr);
}

TEST_F(MacroDefsTest, PpDefinedLooksUpTheFirstWordOfThe32Characters)
{
    define("X 1");
    define("E");
    define("A_(x) x");
    EXPECT_STREQ(pp_defined("X"), "1");
    EXPECT_STREQ(pp_defined(" \tX  more"), "1");
    // An empty body comes back as "", not null, so a null test alone tells defined from undefined.
    EXPECT_STREQ(pp_defined("E"), "");
    EXPECT_STREQ(pp_defined("A_"), "\x01");
    EXPECT_EQ(pp_defined(""), nullptr);
    EXPECT_EQ(pp_defined("  \t "), nullptr);
    EXPECT_EQ(pp_defined("x"), nullptr);
    EXPECT_EQ(pp_defined("XY"), nullptr);
    // After 31 blanks X is the 32nd character and still counts; one more blank puts it out of
    // reach.
    EXPECT_STREQ(pp_defined(std::string(LOOKUP_LENGTH - 1, ' ').append("X").c_str()), "1");
    EXPECT_EQ(pp_defined(std::string(LOOKUP_LENGTH, ' ').append("X").c_str()), nullptr);
    undef("X");
    EXPECT_EQ(pp_defined("X"), nullptr);
}

TEST_F(MacroDefsTest, LongNamesAreKeptWholeButNotFoundByTheirFirst32)
{
    // 45 characters: 40 times L, then "_tail". Its first 32 are a different key, so pp_defined
    // gives null until a macro of exactly that short name exists.
    const std::string long_name = std::string(LOOKUP_LENGTH + 8, 'L') + "_tail";
    EXPECT_EQ(define(long_name + " 5"), "");
    ASSERT_NE(record(long_name), nullptr);
    EXPECT_STREQ(record(long_name)->key, long_name.c_str());
    EXPECT_EQ(pp_defined(long_name.c_str()), nullptr);
    const std::string name_32 = std::string(LOOKUP_LENGTH, 'L');
    define(name_32 + " 6");
    // A longer word is looked up by its first 32 characters.
    EXPECT_STREQ(pp_defined(long_name.c_str()), "6");
    // Removal goes by the whole name, so the 32-character macro stays.
    undef(long_name);
    EXPECT_EQ(record(long_name), nullptr);
    EXPECT_NE(record(name_32), nullptr);
}

// Holds copies of the texts, so the list doesn't depend on the records staying in the table.
struct walked_macro {
    std::string name;
    std::string body;
    int16_t kind;
    bool operator==(const walked_macro& other) const
    {
        return name == other.name && body == other.body && kind == other.kind;
    }
};
// Global because macro_callback is a plain function pointer with no argument to carry a context.
std::vector<walked_macro> walked;

int16_t record_macro(const char* name, const char* body, int16_t kind)
{
    walked.push_back({name, body, kind});
    return 1;  // asks to stop, which the walk ignores
}

int16_t nested_walk(const char* name, const char* body, int16_t kind)
{
    walked.push_back({name, body, kind});
    // The inner walk uses record_macro; with nested_walk it would meet B again and nest without
    // end.
    if (std::string(name) == "B")
        pp_for_each_macro(record_macro);
    return 0;
}

// Lets a failed comparison print its entries readably.
std::ostream& operator<<(std::ostream& out, const walked_macro& m)
{
    return out << m.name << "=" << m.body << "/" << m.kind;
}

TEST_F(MacroDefsTest, WalkHandsOutEveryMacroInNameOrder)
{
    walked.clear();
    pp_for_each_macro(record_macro);
    EXPECT_TRUE(walked.empty());

    for (const char* operand : {"b 1", "CLK2 2", "_x 3", "CLK 4", "Z(p) p", "a"})
        define(operand);
    pp_for_each_macro(record_macro);
    // Order is by character code: capitals, then the underscore, then small letters, with CLK
    // before the longer CLK2.
    const std::vector<walked_macro> expected = {
        {"CLK", "4", 0}, {"CLK2", "2", 0}, {"Z", "\x01", 1}, {"_x", "3", 0}, {"a", "", 0}, {"b", "1", 0},
    };
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(walk_callback, nullptr);
}

TEST_F(MacroDefsTest, WalkMayRunInsideAnotherWalksCallback)
{
    for (const char* operand : {"A 1", "B 2", "C 3"})
        define(operand);
    walked.clear();
    pp_for_each_macro(nested_walk);
    // The outer walk gives A and B, the inner one A, B and C, and the outer one then goes on to
    // the last C. For that, the end of the inner walk must bring back the outer callback rather
    // than leave null.
    const std::vector<walked_macro> expected = {
        {"A", "1", 0}, {"B", "2", 0}, {"A", "1", 0}, {"B", "2", 0}, {"C", "3", 0}, {"C", "3", 0},
    };
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(walk_callback, nullptr);
}

}  // namespace
