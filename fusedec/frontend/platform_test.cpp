// Tests of the platform layer: CRLF read as LF with the end-of-file indicator
// left to the reads that meet the end, directories that never open, the file
// length clamped to 32 bits, and str_to_long on a 32-bit long.
#include "fusedec/frontend/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/program_runner.h"

namespace {

// Every line read_text_line gives for the bytes, with a buffer of size bytes.
std::vector<std::string> read_lines(const scratch_dir& dir, const std::string& bytes, int size)
{
    dir.write("t.txt", bytes);
    FILE* stream = open_text(dir.file("t.txt").c_str());
    EXPECT_NE(stream, nullptr);
    std::vector<std::string> lines;
    if (!stream)
        return lines;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
    while (char* line = read_text_line(buffer.data(), size, stream)) {
        EXPECT_EQ(line, buffer.data());
        lines.emplace_back(line);
        EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "wrote past the buffer";
    }
    EXPECT_TRUE(std::feof(stream));
    EXPECT_FALSE(std::ferror(stream));
    std::fclose(stream);
    return lines;
}

TEST(ReadTextLine, CarriageReturnsBeforeLineFeedsGoAsTheStreamIsRead)
{
    scratch_dir dir;
    const struct {
        const char* what;
        std::string bytes;
        int size;
        std::vector<std::string> lines;
    } cases[] = {
        {"CRLF reads as LF", "ab\r\ncd\r\n", 16, {"ab\n", "cd\n"}},
        {"a lone CR stays", "a\rb\n", 16, {"a\rb\n"}},
        {"CR CR LF keeps the first CR", "a\r\r\n", 16, {"a\r\n"}},
        {"CR at the end of the file stays", "ab\r", 16, {"ab\r"}},
        {"no line feed at the end", "ab\ncd", 16, {"ab\n", "cd"}},
        // Four bytes of room: "abc" fills it, the CRLF after it is a line of its own.
        {"the CR of CRLF takes no room", "abc\r\nd\n", 4, {"abc", "\n", "d\n"}},
        {"a CR that fills the room waits for its look-ahead", "ab\rc\n", 3, {"ab", "\rc", "\n"}},
        {"a line longer than the room comes in pieces", "abcdefg\n", 4, {"abc", "def", "g\n"}},
        {"Ctrl-Z is an ordinary byte", "a\x1a" "b\n", 16, {"a\x1a" "b\n"}},
        {"an empty file gives nothing", "", 16, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_lines(dir, c.bytes, c.size), c.lines);
    }
}

TEST(ReadTextLine, NulBytesAreStoredLikeOthers)
{
    scratch_dir dir;
    dir.write("t.txt", std::string("a\0b\n", 4));
    FILE* stream = open_text(dir.file("t.txt").c_str());
    ASSERT_NE(stream, nullptr);
    char buffer[16];
    ASSERT_NE(read_text_line(buffer, sizeof buffer, stream), nullptr);
    EXPECT_EQ(std::string(buffer, 5), std::string("a\0b\n\0", 5));
    std::fclose(stream);
}

TEST(ReadTextLine, OnlyAReadThatMeetsTheEndSetsTheIndicator)
{
    scratch_dir dir;
    // A CR that fills the room is looked past to the end of the file; that
    // look-ahead must leave the indicator clear (no read of the line met the
    // end), so the next read meets the end again and sets it.
    dir.write("t.txt", "ab\r");
    FILE* stream = open_text(dir.file("t.txt").c_str());
    ASSERT_NE(stream, nullptr);
    char buffer[16];
    ASSERT_NE(read_text_line(buffer, 4, stream), nullptr);
    EXPECT_STREQ(buffer, "ab\r");
    EXPECT_FALSE(std::feof(stream));
    EXPECT_EQ(read_text_line(buffer, 4, stream), nullptr);
    EXPECT_TRUE(std::feof(stream));
    std::fclose(stream);

    // A last line without a line feed: its own read meets the end.
    dir.write("u.txt", "ab");
    stream = open_text(dir.file("u.txt").c_str());
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(read_text_line(buffer, sizeof buffer, stream), nullptr);
    EXPECT_TRUE(std::feof(stream));
    std::fclose(stream);

    // A line ended by its line feed leaves the end for the next read.
    dir.write("v.txt", "ab\n");
    stream = open_text(dir.file("v.txt").c_str());
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(read_text_line(buffer, sizeof buffer, stream), nullptr);
    EXPECT_FALSE(std::feof(stream));
    std::fclose(stream);
}

TEST(ReadTextLine, NoRoomReadsNothing)
{
    scratch_dir dir;
    dir.write("t.txt", "ab\n");
    FILE* stream = open_text(dir.file("t.txt").c_str());
    ASSERT_NE(stream, nullptr);
    char buffer[4] = "xyz";
    EXPECT_EQ(read_text_line(buffer, 0, stream), nullptr);
    EXPECT_EQ(read_text_line(buffer, 1, stream), nullptr);
    EXPECT_STREQ(buffer, "xyz");
    EXPECT_FALSE(std::feof(stream));
    std::fclose(stream);
}

TEST(OpenFiles, DirectoriesExistButNeverOpen)
{
    scratch_dir dir;
    const std::string sub = dir.file("sub");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    dir.write("f", "x");
    EXPECT_TRUE(file_exists(sub.c_str()));
    EXPECT_TRUE(file_exists(dir.file("f").c_str()));
    EXPECT_FALSE(file_exists(dir.file("missing").c_str()));
    errno = 0;
    EXPECT_EQ(open_text(sub.c_str()), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(open_binary(sub.c_str()), nullptr);
    EXPECT_EQ(open_text(dir.file("missing").c_str()), nullptr);
    FILE* stream = open_binary(dir.file("f").c_str());
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
}

TEST(FileLength, IsTheSizeClampedToSigned32Bits)
{
    scratch_dir dir;
    const struct {
        off_t size;
        int32_t length;
    } cases[] = {
        {0, 0},
        {2048, 2048},
        {INT32_MAX, INT32_MAX},
        {static_cast<off_t>(INT32_MAX) + 1, INT32_MAX},
        {static_cast<off_t>(5) << 30, INT32_MAX},  // 5 GiB, past 32 bits unsigned too
    };
    for (const auto& c : cases) {
        // Sparse files: the size is set, nothing is written.
        dir.write("f", "");
        ASSERT_EQ(truncate(dir.file("f").c_str(), c.size), 0) << c.size;
        FILE* stream = open_binary(dir.file("f").c_str());
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(file_length(stream), c.length) << c.size;
        std::fclose(stream);
    }
}

TEST(StrToLong, ClampsToSigned32BitsAndKnowsOnlyTheClassicBases)
{
    const struct {
        const char* text;
        int base;
        int32_t value;
        int consumed;  // characters up to the end pointer
    } cases[] = {
        {"123", 10, 123, 3},
        {"  \t\n\v\f\r-45x", 10, -45, 10},
        {"+7", 10, 7, 2},
        {"2147483647", 10, INT32_MAX, 10},
        {"2147483648", 10, INT32_MAX, 10},
        {"99999999999999999999999", 10, INT32_MAX, 23},
        {"-2147483648", 10, INT32_MIN, 11},
        {"-2147483649", 10, INT32_MIN, 11},
        {"-99999999999999999999999", 10, INT32_MIN, 24},
        {"0x1F", 0, 31, 4},
        {"0X1f", 0, 31, 4},
        {"0xFFFFFFFF", 0, INT32_MAX, 10},
        {"017", 0, 15, 3},
        {"019", 0, 1, 2},
        {"0b101", 0, 0, 1},  // no binary prefix: the 0, then a stop
        {"0x", 0, 0, 1},     // a prefix with no digit is the number 0
        {"0x1F", 10, 0, 1},  // base 10 reads decimal only
        {"12", 0, 12, 2},
        {"", 10, 0, 0},
        {"-", 10, 0, 0},     // no digits: the end is the start
        {"abc", 10, 0, 0},
        {"ff", 16, 255, 2},
        {"0xff", 16, 255, 4},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(str_to_long(c.text, &end, c.base), c.value) << c.text << " base " << c.base;
        EXPECT_EQ(end - c.text, c.consumed) << c.text << " base " << c.base;
    }
    EXPECT_EQ(str_to_long("42", nullptr, 10), 42);
}

}  // namespace
