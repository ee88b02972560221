// Tests of #include: the name forms, the lookup, the stack of 16 suspended
// files, and the positions shown while and after an included file is read.
#include "fusedec/preproc/include_files.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/reader_test_support.h"
#include "fusedec/preproc/source_reader.h"
#include "tests/message_lines.h"

namespace {

// A logical line with the position it was read at.
struct positioned_line {
    std::string name;
    int line;
    std::string text;
    bool operator==(const positioned_line& other) const
    {
        return name == other.name && line == other.line && text == other.text;
    }
};

// googletest prints a mismatching value through this operator; without it a failed comparison
// would show the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const positioned_line& l)
{
    return out << l.name << "(" << l.line << "): \"" << l.text << "\"";
}

// The state of this layer and the layers it uses, as at program start (the
// directive layer's pp_reset lies above these tests).
void reset_state()
{
    reader_reset();
    include_reset();
    clear_macro_table();
}

class IncludeTest : public testing::Test {
protected:
    // The reader, the include settings and the macro table are program-wide, so they are reset on
    // both sides of a test: a macro or directory left behind would change what the next one finds.
    void SetUp() override { reset_state(); }
    void TearDown() override { reset_state(); }

    // Carries out an #include with this operand, returning its messages.
    std::string include(const std::string& operand)
    {
        // pp_include writes a NUL over the closing quote or bracket, so it gets a writable copy of
        // the operand. The terminator is added by hand; an empty operand becomes a lone NUL.
        std::vector<char> text(operand.begin(), operand.end());
        text.push_back('\0');
        start_capture();
        pp_include(text.data());
        return end_capture();
    }

    // At the end of all input the name is replaced by "<end>" while src_line is kept, so a test
    // can still check where reading stopped.
    positioned_line next_line()
    {
        if (src_next_line() != 0)
            return {"<end>", src_line, ""};
        return {src_name, src_line, line_buf};
    }

    std::vector<positioned_line> read_rest()
    {
        std::vector<positioned_line> lines;
        while (src_next_line() == 0)
            lines.push_back({src_name, src_line, line_buf});
        return lines;
    }

    // The tests use bare relative names, which pp_include resolves against the working directory.
    // As a member, this is constructed before SetUp runs and destroyed after TearDown, so derived
    // fixtures can already create files in SetUp.
    scratch_cwd dir;
};

TEST_F(IncludeTest, IncludedLinesComeNextThenTheIncluderResumes)
{
    dir.write("main.h", "m1\nm2\nm3\n");
    dir.write("a.h", "a1\na2");
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(next_line(), (positioned_line{"main.h", 1, "m1"}));
    ASSERT_EQ(next_line(), (positioned_line{"main.h", 2, "m2"}));
    EXPECT_EQ(include("\"a.h\""), "");
    EXPECT_EQ(include_depth, 1);
    EXPECT_EQ(src_name, "a.h");
    EXPECT_EQ(src_line, 0);
    EXPECT_EQ(read_rest(), (std::vector<positioned_line>{
                               {"a.h", 1, "a1"}, {"a.h", 2, "a2"}, {"main.h", 3, "m3"}}));
    EXPECT_EQ(include_depth, 0);
}

TEST_F(IncludeTest, NameFormsAndFailures)
{
    dir.write("a.h", "from a\n");
    // A directory passes the existence test but cannot be opened as text, which separates the
    // "Can't open" message from "Unable to open".
    mkdir("sub", 0755);
    dir.write("sub/b.h", "from b\n");
    // include_dirs is empty here, so the bracketed forms find nothing although a.h exists in the
    // working directory. A missing closer is reported, but the rest of the operand still serves as
    // the name: the quoted form then succeeds, while the bracketed one draws two messages.
    struct name_case {
        const char* operand;
        std::string output;
        std::string included;  // the name of the file made current, or "" for none
    } cases[] = {
        {"\"a.h\"", "", "a.h"},
        {"\"  \ta.h\"", "", "a.h"},
        {"\"a.h\" text after the quote", "", "a.h"},
        {"\"a.h", "**Error** main.h(1): No file name ending\n\a", "a.h"},
        {"\"sub/b.h\"", "", "sub/b.h"},
        {"\"a.h \"", "**Error** main.h(1): Unable to open include file a.h \n\a", ""},
        {"\"missing.h\"", "**Error** main.h(1): Unable to open include file missing.h\n\a", ""},
        {"\"\"", "**Error** main.h(1): Unable to open include file \n\a", ""},
        {"<a.h>", "**Error** main.h(1): Unable to open include file a.h\n\a", ""},
        {"<a.h",
         "**Error** main.h(1): No file name ending\n\a"
         "**Error** main.h(1): Unable to open include file a.h\n\a",
         ""},
        {"\"sub\"", "**Error** main.h(1): Can't open include file sub\n\a", ""},
        {"a.h", "**Error** main.h(1): Bad file name format in include directive\n\a", ""},
        {"", "**Error** main.h(1): Bad file name format in include directive\n\a", ""},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.operand);
        // A successful case leaves its included file or main.h open partway, so the reader starts
        // afresh for each operand.
        reader_reset();
        dir.write("main.h", "first\nsecond\n");
        ASSERT_EQ(pp_open("main.h"), 0);
        ASSERT_EQ(src_next_line(), 0);
        EXPECT_EQ(include(c.operand), c.output);
        if (c.included.empty()) {
            EXPECT_EQ(include_depth, 0);
            EXPECT_EQ(next_line(), (positioned_line{"main.h", 2, "second"}));
        } else {
            EXPECT_EQ(include_depth, 1);
            EXPECT_EQ(src_name, c.included);
            EXPECT_EQ(next_line().name, c.included);
            // Each included file holds a single line, so the second read already falls back to the
            // includer.
            EXPECT_EQ(next_line(), (positioned_line{"main.h", 2, "second"}));
        }
    }
}

TEST_F(IncludeTest, MacroNamesTheFile)
{
    dir.write("main.h", "first\nsecond\n");
    dir.write("a.h", "from a\n");
    char quoted[] = "HEADER \"a.h\"";
    // The stored body keeps this text unchanged: with no parameters, "a" and "h" are copied as
    // plain words and the punctuation byte by byte. Expansion thus yields a bracketed name, which
    // is looked for only in include_dirs.
    char bracketed[] = "SYSTEM <a.h>";
    char bare[] = "BARE a.h";
    define_macro(quoted);
    define_macro(bracketed);
    define_macro(bare);
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    EXPECT_EQ(include("SYSTEM"), "**Error** main.h(1): Unable to open include file a.h\n\a");
    EXPECT_EQ(include("BARE"), "**Error** main.h(1): Bad file name format in include directive\n\a");
    // The successful form comes last, because it makes a.h current and later messages would no
    // longer be placed at main.h(1).
    EXPECT_EQ(include("HEADER"), "");
    EXPECT_EQ(next_line(), (positioned_line{"a.h", 1, "from a"}));
}

TEST_F(IncludeTest, NestedToTheLimitAcceptedOneMoreRefused)
{
    dir.write("main.h", "top\nbottom\n");
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(next_line(), (positioned_line{"main.h", 1, "top"}));
    std::vector<positioned_line> expected_rest;
    for (int level = 1; level <= INCLUDE_LIMIT; ++level) {
        const std::string name = "n" + std::to_string(level) + ".h";
        dir.write(name, "top" + std::to_string(level) + "\nbottom" + std::to_string(level) + "\n");
        ASSERT_EQ(include("\"" + name + "\""), "");
        ASSERT_EQ(next_line(), (positioned_line{name, 1, "top" + std::to_string(level)}));
        expected_rest.insert(expected_rest.begin(), {name, 2, "bottom" + std::to_string(level)});
    }
    expected_rest.push_back({"main.h", 2, "bottom"});
    EXPECT_EQ(include_depth, INCLUDE_LIMIT);

    const std::string innermost = "n" + std::to_string(INCLUDE_LIMIT) + ".h(1)";
    const std::string too_deep = error_line(innermost, "Include files nested too deeply");
    dir.write("next.h", "never\n");
    // The depth is checked before the name, so a missing file draws the same.
    EXPECT_EQ(include("\"next.h\""), too_deep);
    EXPECT_EQ(include("\"missing.h\""), too_deep);
    // A refused include pushes no frame, so the remaining lines unwind exactly as if it had not
    // been tried.
    EXPECT_EQ(include_depth, INCLUDE_LIMIT);
    EXPECT_EQ(read_rest(), expected_rest);
}

TEST_F(IncludeTest, CloseFreesEverySuspendedFile)
{
    dir.write("main.h", "m\n");
    dir.write("a.h", "#a\n");
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    // Nothing stops a file from including itself except the depth limit. The first frame saves
    // main.h and the other four save a.h, each with its own allocated name.
    for (int level = 0; level < 5; ++level)
        ASSERT_EQ(include("\"a.h\""), "");
    pp_close();
    EXPECT_EQ(include_depth, 0);
    EXPECT_EQ(src_file, nullptr);
    // Closing drops the stream but keeps the last name.
    EXPECT_EQ(src_name, "a.h");
    // Walks the whole stack rather than just the five frames used, so a name left in any slot is
    // noticed.
    for (const include_frame& frame : include_stack)
        EXPECT_EQ(frame.saved_name, nullptr);
}

TEST_F(IncludeTest, CommentOpenAtTheEndOfAnIncludedFileGoesOn)
{
    dir.write("main.h", "m1\nstill comment */ m2\nm3\n");
    dir.write("inc.h", "x /* open\n");
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    ASSERT_EQ(include("\"inc.h\""), "");
    ASSERT_EQ(next_line(), (positioned_line{"inc.h", 1, "x "}));
    start_capture();
    positioned_line resumed = next_line();
    EXPECT_EQ(end_capture(), "*Warning* inc.h(2): Unexpected EOF in comment\n\a");
    EXPECT_EQ(resumed, (positioned_line{"main.h", 2, " m2"}));
    EXPECT_EQ(next_line(), (positioned_line{"main.h", 3, "m3"}));
}

TEST_F(IncludeTest, IncludeOnTheLastLineWithoutLineFeed)
{
    dir.write("main.h", "m1\n#include");
    dir.write("a.h", "a1\n");
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    ASSERT_EQ(src_next_line(), 0);
    ASSERT_EQ(include("\"a.h\""), "");
    EXPECT_EQ(next_line(), (positioned_line{"a.h", 1, "a1"}));
    EXPECT_EQ(next_line(), (positioned_line{"<end>", 2, ""}));
    EXPECT_EQ(src_name, "main.h");
}

class IncludeDirsTest : public IncludeTest {
protected:
    void SetUp() override
    {
        // The base reset must still run, since this override replaces it.
        IncludeTest::SetUp();
        mkdir("inc1", 0755);
        mkdir("inc2", 0755);
        dir.write("inc1/both.h", "in inc1\n");
        dir.write("inc2/both.h", "in inc2\n");
        dir.write("inc2/x.h", "in inc2\n");
        // A plain file in the working directory: an entry ending in a colon or backslash is joined
        // to the name without a slash, so "pre:" and "z.h" give "pre:z.h".
        dir.write("pre:z.h", "colon\n");
        dir.write("pre\\z.h", "backslash\n");
        mkdir("inc2/d.h", 0755);
    }
};

TEST_F(IncludeDirsTest, EntriesAreTriedInOrder)
{
    // With "/w.h" after them, the paths are one byte short of the path
    // buffer (they fit with their terminator) and as long as the buffer.
    const std::string fits(PATH_BUF_SIZE - 5, 'f');
    // With the buffer of 80 bytes, 76 characters plus "/w.h" make 80, which fails the strict
    // length test; the 75 of the other name make 79 and leave room for the NUL.
    const std::string too_long(PATH_BUF_SIZE - 4, 'l');
    mkdir(fits.c_str(), 0755);
    mkdir(too_long.c_str(), 0755);
    dir.write(fits + "/w.h", "");
    // The file really exists, so an empty result can only come from the length test.
    dir.write(too_long + "/w.h", "");

    // Empty entries are skipped, and an entry that fails or is too long does not end the search:
    // the last case passes over the long directory and finds the file in the next one.
    struct lookup_case {
        std::string dirs;
        const char* name;
        std::string found;  // empty: nothing found
    } cases[] = {
        {"", "x.h", ""},
        {"missing;;inc1;inc2/", "x.h", "inc2/x.h"},
        {"inc1;inc2", "both.h", "inc1/both.h"},
        {"inc2;inc1", "both.h", "inc2/both.h"},
        {";inc2;", "x.h", "inc2/x.h"},
        {"inc1", "x.h", ""},
        {"pre:", "z.h", "pre:z.h"},
        {"pre\\", "z.h", "pre\\z.h"},
        {too_long, "w.h", ""},
        {too_long + ";" + fits, "w.h", fits + "/w.h"},
    };
    for (const lookup_case& c : cases) {
        SCOPED_TRACE(c.dirs);
        include_dirs = c.dirs;
        const char* found = search_include_dirs(c.name);
        // The result points into a shared buffer or is null, and a std::string must not be built
        // from null, hence the test before the copy.
        EXPECT_EQ(found ? std::string(found) : std::string(), c.found);
    }
}

TEST_F(IncludeDirsTest, FormsThatUseTheDirectories)
{
    include_dirs = "inc1;inc2";
    dir.write("main.h", "first\nsecond\n");
    ASSERT_EQ(pp_open("main.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    EXPECT_EQ(include("<x.h>"), "");
    EXPECT_EQ(next_line(), (positioned_line{"inc2/x.h", 1, "in inc2"}));
    // A quoted name not found as written is looked for there too.
    EXPECT_EQ(include("\"both.h\""), "");
    // The current file was inc2/x.h, yet the copy in inc1 is taken: the includer's own directory
    // plays no part, only the working directory and then the entries in order.
    EXPECT_EQ(next_line(), (positioned_line{"inc1/both.h", 1, "in inc1"}));
    // The lookup succeeds with inc2/d.h, a directory, and opening fails. The message gives the
    // name as written, not the path found.
    EXPECT_EQ(include("<d.h>"), "**Error** inc1/both.h(1): Can't open include file d.h\n\a");
    // Both included files are used up, so a single read unwinds two frames.
    EXPECT_EQ(next_line(), (positioned_line{"main.h", 2, "second"}));
}

}  // namespace
