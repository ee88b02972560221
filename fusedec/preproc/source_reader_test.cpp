// Tests of the source reader: logical lines, continuations, pieces of long
// lines, comments, literals, the end of a file, and the position it keeps.
#include "fusedec/preproc/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/reader_test_support.h"

namespace {

struct logical_line {
    std::string text;
    int line;  // src_line once the line is read
    // EXPECT_EQ on two vectors compares element by element through this operator, so a right text
    // at a wrong line number fails as well.
    bool operator==(const logical_line& other) const { return text == other.text && line == other.line; }
};

// GoogleTest prints the elements of a failed comparison with this. It has to stay in the namespace
// of logical_line to be found, and the quotes make empty text and trailing blanks visible.
std::ostream& operator<<(std::ostream& out, const logical_line& l)
{
    return out << "{\"" << l.text << "\", " << l.line << "}";
}

// The reader keeps its state in globals, so each test starts and ends with a reset; otherwise an
// open file or a comment depth above 0 would leak into the next test.
class SourceReaderTest : public testing::Test {
protected:
    void SetUp() override { reader_reset(); }
    void TearDown() override { reader_reset(); }

    // Every logical line of the input, then the position at its end.
    std::vector<logical_line> read_all()
    {
        std::vector<logical_line> lines;
        // The call that ends the loop still moves or keeps src_line by the reader's rules, so a
        // caller can check the end position right after this returns.
        while (src_next_line() == 0)
            lines.push_back({line_buf, src_line});
        return lines;
    }

    // Built before SetUp and destroyed after TearDown, so the reader has closed its files before
    // the working directory changes back. Messages can then be compared with the bare name h.h.
    scratch_cwd dir;
};

struct reader_case {
    const char* what;
    // A std::string and not a C string, because some cases hold a NUL byte and must be built with
    // an explicit length.
    std::string content;
    std::vector<logical_line> lines;
    // The read that meets the end counts as a line only if the end was not already seen.
    // "one\ntwo\n" ends at 3, as a third read is tried; "one\ntwo" ends at 2, as reading "two"
    // already met the end.
    int end_line;         // src_line after the end was reported
    std::string output;   // messages, whole
};

std::vector<reader_case> reader_cases()
{
    // The longest piece a read gives: the line buffer less its terminator.
    const std::string a1023(LINE_BUF_SIZE - 1, 'a');
    const std::string a1022(LINE_BUF_SIZE - 2, 'a');
    // 2500 characters, read as pieces of 1023, 1023 and 454. Each piece is a logical line of its
    // own and advances src_line, though the file has a single physical line there.
    const std::string long_line(2 * a1023.size() + 454, 'a');
    return {
        {"plain lines", "one\ntwo\n", {{"one", 1}, {"two", 2}}, 3, ""},
        {"last line without a line feed", "one\ntwo", {{"one", 1}, {"two", 2}}, 2, ""},
        {"empty file", "", {}, 1, ""},
        {"empty and comment-only lines", "\n/* c */\n", {{"", 1}, {"", 2}}, 3, ""},
        {"continuation joins with nothing between", "ab \\\n cd\nef\n", {{"ab  cd", 2}, {"ef", 3}}, 4, ""},
        {"several continuations", "a\\\nb\\\nc\n", {{"abc", 3}}, 4, ""},
        {"backslash then blanks does not continue", "ab\\ \ncd\n", {{"ab\\ ", 1}, {"cd", 2}}, 3, ""},
        {"file ending after a continuation drops the text", "ab\\\n", {}, 2, ""},
        {"last line ending in a backslash, no line feed", "x\nab\\", {{"x", 1}}, 3, ""},
        {"CRLF reads as LF", "ab\\\r\ncd\r\nef\r\n", {{"abcd", 2}, {"ef", 3}}, 4, ""},
        {"a lone CR stays a character", "a\rb\n", {{"a\rb", 1}}, 2, ""},
        {"NUL ends the text of the piece", std::string("ab\0cd\nef\n", 9), {{"ab", 1}, {"ef", 2}}, 3, ""},
        {"empty piece after a continuation tests the text before",
         std::string("x\\\\\n\0zz\ncd\n", 11), {{"xcd", 3}}, 4, ""},
        {"empty line after a double backslash continues again", "x\\\\\n\ncd\n", {{"xcd", 3}}, 4, ""},
        {"long line read in pieces", long_line + "\nz\n",
         {{a1023, 1}, {a1023, 2}, {std::string(454, 'a'), 3}, {"z", 4}}, 5, ""},
        {"line of exactly 1023 characters leaves its line feed", a1023 + "\nz\n",
         {{a1023, 1}, {"", 2}, {"z", 3}}, 4, ""},
        {"continuation read into the room left", a1022.substr(1) + "\\\nbcd\n",
         {{a1022.substr(1) + "bc", 2}, {"d", 3}}, 4, ""},
        {"backslash filling the room, its line feed read next", a1022 + "\\\nbcd\n",
         {{a1022, 2}, {"bcd", 3}}, 4, ""},
        {"CR of CRLF takes no room", a1022 + "\r\nz\r\n", {{a1022, 1}, {"z", 2}}, 3, ""},
        {"comment removed with no space left", "a/* x */b\n", {{"ab", 1}}, 2, ""},
        {"nested comments need every closer", "a/* /* */ still */b\n", {{"ab", 1}}, 2, ""},
        {"comment across lines", "a/* x\ny\nz */b\n", {{"a", 1}, {"", 2}, {"b", 3}}, 4, ""},
        {"closer outside a comment vanishes", "a*/b\n", {{"ab", 1}}, 2, ""},
        {"line comment", "x // y /* z\nw\n", {{"x ", 1}, {"w", 2}}, 3, ""},
        {"literals keep comment markers", "\"/* x\" '//' \"*/\"\n", {{"\"/* x\" '//' \"*/\"", 1}}, 2, ""},
        {"literal after a removed comment", "/**/\"a//b\"/**/c\n", {{"\"a//b\"c", 1}}, 2, ""},
        {"escaped quote inside a literal", "\"a\\\"/*\" x\n", {{"\"a\\\"/*\" x", 1}}, 2, ""},
        {"unterminated literal runs to the end", "'ab /* c\nd\n", {{"'ab /* c", 1}, {"d", 2}}, 3, ""},
        {"quote inside a comment starts no literal", "/* \" */a\"b\"\n", {{"a\"b\"", 1}}, 2, ""},
        {"comment marker split by a continuation", "a/\\\n* x */b\n", {{"ab", 2}}, 3, ""},
        {"end of file inside a comment", "a /* x\ny\n", {{"a ", 1}, {"", 2}}, 3,
         "*Warning* h.h(3): Unexpected EOF in comment\n\a"},
        {"end of file inside a comment, no line feed", "a /* x", {{"a ", 1}}, 1,
         "*Warning* h.h(1): Unexpected EOF in comment\n\a"},
        {"comment opened in text dropped by the end of the file", "x\na /* b\\", {{"x", 1}}, 3,
         "*Warning* h.h(3): Unexpected EOF in comment\n\a"},
    };
}

TEST_F(SourceReaderTest, LogicalLinesOfOneFile)
{
    for (const reader_case& c : reader_cases()) {
        SCOPED_TRACE(c.what);
        // pp_open leaves comment_depth alone and does not close an earlier file. After a case that
        // ends inside a comment, the next one would lose its text without this.
        reader_reset();
        dir.write("h.h", c.content);
        start_capture();
        ASSERT_EQ(pp_open("h.h"), 0);
        std::vector<logical_line> lines = read_all();
        std::string output = end_capture();
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(src_line, c.end_line);
        EXPECT_EQ(output, c.output);
    }
}

// Past 32,767 open comments the count goes on: the text after them stays
// inside them until as many closers have come, and a file that ends
// inside them still draws the warning.
TEST_F(SourceReaderTest, CommentsNestedPast16BitsStayOpen)
{
    // One more than an int16_t can hold. A 16-bit count would wrap to -32768, fail the reader's
    // tests for a depth above 0, and let the hidden text through.
    constexpr int DEPTH = 32768;
    constexpr int PER_LINE = 256;  // 512 characters, well within one piece
    std::string openers;  // lines of "/*" only
    std::string closers;  // as many lines of "*/"
    for (int i = 0; i < DEPTH / PER_LINE; ++i) {
        for (int j = 0; j < PER_LINE; ++j) {
            openers += "/*";
            closers += "*/";
        }
        openers += "\n";
        closers += "\n";
    }
    const int opener_lines = DEPTH / PER_LINE;

    dir.write("h.h", openers + "hidden\n");
    start_capture();
    ASSERT_EQ(pp_open("h.h"), 0);
    std::vector<logical_line> lines = read_all();
    EXPECT_EQ(end_capture(), "*Warning* h.h(" + std::to_string(opener_lines + 2) +
                                 "): Unexpected EOF in comment\n\a");
    // Has to stop the test on a mismatch, since back() on an empty vector is undefined. Lines
    // wholly inside a comment still count, as empty text.
    ASSERT_EQ(lines.size(), static_cast<size_t>(opener_lines + 1));
    EXPECT_EQ(lines.back(), (logical_line{"", opener_lines + 1}));

    // The first input ended with 32768 comments open, and the second must start from 0 for its
    // closers to balance exactly.
    reader_reset();
    dir.write("h.h", openers + "hidden\n" + closers + "shown\n");
    start_capture();
    ASSERT_EQ(pp_open("h.h"), 0);
    lines = read_all();
    EXPECT_EQ(end_capture(), "");
    // 128 lines of openers, the hidden line, 128 lines of closers and the shown line make 258.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * opener_lines + 2));
    EXPECT_EQ(lines[opener_lines], (logical_line{"", opener_lines + 1}));
    EXPECT_EQ(lines.back(), (logical_line{"shown", 2 * opener_lines + 2}));
}

// The third call tries a read, which moves src_line to 3 and fails. The fourth finds the
// end-of-file flag already set and returns before counting, but it repeats the warning because the
// comment is still open. Both calls empty line_buf first.
TEST_F(SourceReaderTest, EndOfFileMetAgainDoesNotAdvance)
{
    dir.write("h.h", "a\n/* open\n");
    ASSERT_EQ(pp_open("h.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    ASSERT_EQ(src_next_line(), 0);
    start_capture();
    EXPECT_EQ(src_next_line(), 1);
    EXPECT_EQ(src_next_line(), 1);
    EXPECT_EQ(end_capture(),
              "*Warning* h.h(3): Unexpected EOF in comment\n\a"
              "*Warning* h.h(3): Unexpected EOF in comment\n\a");
    EXPECT_EQ(src_line, 3);
    EXPECT_STREQ(line_buf, "");
}

TEST_F(SourceReaderTest, LineNumberWrapsAsSigned16Bits)
{
    dir.write("h.h", "a\nb\n");
    ASSERT_EQ(pp_open("h.h"), 0);
    // Set by hand to reach the limit in two reads: 32766 goes to 32767, then to -32768.
    src_line = 32766;
    ASSERT_EQ(src_next_line(), 0);
    EXPECT_EQ(src_line, 32767);
    ASSERT_EQ(src_next_line(), 0);
    EXPECT_EQ(src_line, -32768);
}

TEST_F(SourceReaderTest, OpenFailuresAreReportedWithTheNameAndLine0)
{
    const std::string long_name = std::string(100, 'n') + ".h";
    mkdir("sub", 0755);
    struct open_case {
        std::string name;
    } cases[] = {{"missing.h"}, {"sub"}, {long_name}};
    for (const open_case& c : cases) {
        // A stale position, so the 0 expected in the message shows that pp_open sets the name and
        // line before it tries to open the file.
        src_line = 7;
        start_capture();
        EXPECT_EQ(pp_open(c.name.c_str()), 1);
        EXPECT_EQ(end_capture(), "**Error** " + c.name + "(0): Unable to open input file " + c.name + "\n\a");
        EXPECT_EQ(src_name, c.name);
        EXPECT_EQ(src_file, nullptr);
        // With no current file and nothing on the include stack, the reader reports the end at
        // once.
        EXPECT_EQ(src_next_line(), 1);
    }
}

TEST_F(SourceReaderTest, LongNameIsKeptWhole)
{
    // 122 characters, longer than the 79 that PATH_BUF_SIZE allows for a path formed from an
    // include directory; a top-level name is not held to that limit.
    const std::string long_name = std::string(120, 'n') + ".h";
    dir.write(long_name, "/* open\n");
    ASSERT_EQ(pp_open(long_name.c_str()), 0);
    ASSERT_EQ(src_next_line(), 0);
    start_capture();
    EXPECT_EQ(src_next_line(), 1);
    EXPECT_EQ(end_capture(), "*Warning* " + long_name + "(2): Unexpected EOF in comment\n\a");
}

TEST_F(SourceReaderTest, FailedReadIsReportedWithTheSystemText)
{
    // A directory opened with the C library bypasses the reader's refusal,
    // so its reads fail with the system's error.
    mkdir("sub", 0755);
    src_name = "sub";
    FILE* stream = std::fopen("sub", "r");
    ASSERT_NE(stream, nullptr);
    src_file = text_from_stream(stream);
    comment_depth = 1;  // a failed read draws no end-of-comment warning
    start_capture();
    EXPECT_EQ(src_next_line(), 1);
    EXPECT_EQ(end_capture(), "**Error** sub(1): Unable to reading input file (Is a directory)\n\a");
}

// Closing clears src_file but leaves src_name and src_line, so later messages can still name the
// place reached. The cleared pointer is what lets a second pp_close skip the file, and makes the
// next read report the end.
TEST_F(SourceReaderTest, CloseLeavesThePositionAndCanBeRepeated)
{
    dir.write("h.h", "a\nb\n");
    ASSERT_EQ(pp_open("h.h"), 0);
    ASSERT_EQ(src_next_line(), 0);
    ASSERT_EQ(src_next_line(), 0);
    pp_close();
    EXPECT_EQ(src_file, nullptr);
    EXPECT_EQ(src_name, "h.h");
    EXPECT_EQ(src_line, 2);
    pp_close();
    EXPECT_EQ(src_next_line(), 1);
}

}  // namespace
