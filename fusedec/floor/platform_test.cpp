// Tests of the platform layer: CRLF read as LF with the end-of-file indicator
// left to the reads that meet the end, directories that never open, the file
// length clamped to 32 bits, str_to_long on a 32-bit long, and the blocks
// that start on huge pages.
#include "fusedec/floor/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
    text_file* file = open_text(dir.file("t.txt").c_str());
    EXPECT_NE(file, nullptr);
    std::vector<std::string> lines;
    if (!file)
        return lines;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
    while (char* line = read_text_line(buffer.data(), size, file)) {
        EXPECT_EQ(line, buffer.data());
        lines.emplace_back(line);
        EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "wrote past the buffer";
    }
    EXPECT_TRUE(std::feof(file->stream));
    EXPECT_FALSE(std::ferror(file->stream));
    close_text(file);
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
    text_file* file = open_text(dir.file("t.txt").c_str());
    ASSERT_NE(file, nullptr);
    char buffer[16];
    ASSERT_NE(read_text_line(buffer, sizeof buffer, file), nullptr);
    EXPECT_EQ(std::string(buffer, 5), std::string("a\0b\n\0", 5));
    close_text(file);
}

TEST(ReadTextLine, OnlyAReadThatMeetsTheEndSetsTheIndicator)
{
    scratch_dir dir;
    // A CR that fills the room is looked past to the end of the file; that
    // look-ahead must leave the indicator clear (no read of the line met the
    // end), so the next read meets the end again and sets it.
    dir.write("t.txt", "ab\r");
    text_file* file = open_text(dir.file("t.txt").c_str());
    ASSERT_NE(file, nullptr);
    char buffer[16];
    ASSERT_NE(read_text_line(buffer, 4, file), nullptr);
    EXPECT_STREQ(buffer, "ab\r");
    EXPECT_FALSE(std::feof(file->stream));
    EXPECT_EQ(read_text_line(buffer, 4, file), nullptr);
    EXPECT_TRUE(std::feof(file->stream));
    close_text(file);

    // A last line without a line feed: its own read meets the end.
    dir.write("u.txt", "ab");
    file = open_text(dir.file("u.txt").c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_NE(read_text_line(buffer, sizeof buffer, file), nullptr);
    EXPECT_TRUE(std::feof(file->stream));
    close_text(file);

    // A line ended by its line feed leaves the end for the next read.
    dir.write("v.txt", "ab\n");
    file = open_text(dir.file("v.txt").c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_NE(read_text_line(buffer, sizeof buffer, file), nullptr);
    EXPECT_FALSE(std::feof(file->stream));
    close_text(file);
}

// The line reading as the C library's getc gives it, one byte at a time:
// the reference that read_text_line, which moves whole lines, must match.
// *stored receives the number of bytes stored before the terminator.
char* read_byte_by_byte(char* buffer, int size, FILE* stream, size_t* stored)
{
    *stored = 0;
    while (static_cast<int>(*stored) < size - 1) {
        int c = std::getc(stream);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(stream);
            if (next == '\n')
                c = '\n';
            else if (next == EOF && !std::ferror(stream))
                std::clearerr(stream);
            else if (next != EOF)
                std::ungetc(next, stream);
        }
        buffer[(*stored)++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (*stored == 0)
        return nullptr;
    buffer[*stored] = '\0';
    return buffer;
}

// The first difference between read_text_line and the reference over all
// the reads of a text, in the bytes stored, the terminator, the end-of-file
// indicator or the position (for the text file: its stream's, less the bytes
// read ahead); empty when there is none.
std::string difference_from_reference(const std::string& text, int size)
{
    std::string first_copy = text, second_copy = text;
    FILE* fast_stream = fmemopen(first_copy.data(), first_copy.size(), "r");
    FILE* reference = fmemopen(second_copy.data(), second_copy.size(), "r");
    text_file* fast = fast_stream ? text_from_stream(fast_stream) : nullptr;
    std::string difference;
    std::vector<char> got(static_cast<size_t>(size)), expected(static_cast<size_t>(size));
    for (int read = 1; fast && reference && difference.empty(); ++read) {
        size_t stored = 0;
        const bool expected_line = read_byte_by_byte(expected.data(), size, reference, &stored) != nullptr;
        const bool got_line = read_text_line(got.data(), size, fast) != nullptr;
        const long position = std::ftell(fast->stream) - static_cast<long>(fast->end - fast->next);
        if (got_line != expected_line)
            difference = expected_line ? "no line" : "a line too many";
        else if (got_line && std::memcmp(got.data(), expected.data(), stored + 1) != 0)
            difference = testing::PrintToString(std::string(got.data(), stored + 1)) + " for " +
                         testing::PrintToString(std::string(expected.data(), stored + 1));
        else if (!std::feof(fast->stream) != !std::feof(reference))
            difference = "the end-of-file indicator differs";
        else if (position != std::ftell(reference))
            difference = "the position differs";
        if (!difference.empty())
            difference = "read " + std::to_string(read) + ": " + difference;
        if (!expected_line)
            break;
    }
    if (!fast || !reference)
        difference = "fmemopen failed";
    if (fast)
        close_text(fast);
    if (reference)
        std::fclose(reference);
    return difference;
}

// Every text of up to length bytes drawn from a letter, CR, LF and NUL, the
// shorter first.
std::vector<std::string> texts_up_to(size_t length)
{
    const char alphabet[] = {'a', '\r', '\n', '\0'};
    std::vector<std::string> texts = {""};
    for (size_t begin = 0, done = 0; done < length; ++done) {
        const size_t end = texts.size();
        for (size_t i = begin; i < end; ++i)
            for (char c : alphabet)
                texts.push_back(texts[i] + c);
        begin = end;
    }
    return texts;
}

TEST(ReadTextLine, GivesWhatAReadByteByByteGives)
{
    // Every text of one to six such bytes, read with every room from one
    // byte to six.
    const std::vector<std::string> texts = texts_up_to(6);
    for (size_t i = 1; i < texts.size(); ++i)
        for (int size = 2; size <= 7; ++size)
            ASSERT_EQ(difference_from_reference(texts[i], size), "")
                << "room " << size - 1 << ", text " << testing::PrintToString(texts[i]);

    // Long lines: every text of four such bytes after runs of letters around
    // 64, 255 and 510 long, at the end of the file or before one more line,
    // with rooms a little shorter and longer than the runs, and the reader's.
    const size_t four_bytes_end = 1 + 4 + 16 + 64 + 256;
    for (size_t run : {60, 61, 62, 63, 64, 251, 252, 253, 254, 255, 256, 508, 509, 510, 511}) {
        for (size_t i = four_bytes_end - 256; i < four_bytes_end; ++i) {
            for (const char* end : {"", "b\n"}) {
                const std::string text = std::string(run, 'a') + texts[i] + end;
                for (int size : {63, 64, 65, 66, 67, 254, 255, 256, 257, 258, 510, 511, 512, 513, 1024})
                    ASSERT_EQ(difference_from_reference(text, size), "")
                        << "room " << size - 1 << ", " << run << " letters, then " << testing::PrintToString(texts[i])
                        << end;
            }
        }
    }
}

TEST(ReadTextLine, BlockBoundariesAreInvisible)
{
    // Every text of three such bytes placed so that the first block ends
    // before, inside or after it, on a line that begins at it or a letter
    // before it, then the end of the file or one more line; read with rooms
    // of one to three bytes, whose pieces end on each of those bytes (a CR
    // among them filling the room at the block's end), and with the reader's
    // room. A file of exactly one block, with or without its last line feed,
    // is among them.
    const std::vector<std::string> texts = texts_up_to(3);
    const size_t three_bytes_begin = 1 + 4 + 16;
    for (size_t before_boundary = 0; before_boundary <= 3; ++before_boundary) {
        for (size_t letters = 0; letters <= 1; ++letters) {
            // Lines of 64 bytes, then one that ends where the text's line begins.
            std::string start;
            const size_t line_start = TEXT_BLOCK - before_boundary - letters;
            while (start.size() + 64 < line_start)
                start += std::string(63, 'x') + '\n';
            start += std::string(line_start - start.size() - 1, 'x') + '\n' + std::string(letters, 'a');
            for (size_t i = three_bytes_begin; i < texts.size(); ++i) {
                for (const char* end : {"", "b\n"}) {
                    const std::string text = start + texts[i] + end;
                    for (int size : {2, 3, 4, 1024})
                        ASSERT_EQ(difference_from_reference(text, size), "")
                            << "room " << size - 1 << ", " << letters << " letters, then "
                            << testing::PrintToString(texts[i]) << end << ", " << before_boundary
                            << " bytes of them before the block's end";
                }
            }
        }
    }
}

// A stream that gives its bytes, then fails every read with EIO.
struct failing_source {
    std::string bytes;
    size_t at;
};

ssize_t read_then_fail(void* cookie, char* buffer, size_t size)
{
    failing_source* source = static_cast<failing_source*>(cookie);
    if (source->at == source->bytes.size()) {
        errno = EIO;
        return -1;
    }
    const size_t length = std::min(size, source->bytes.size() - source->at);
    source->bytes.copy(buffer, length, source->at);
    source->at += length;
    return static_cast<ssize_t>(length);
}

TEST(ReadTextLine, AFailedReadKeepsTheBytesBeforeIt)
{
    // The block read ahead meets the failure after the bytes; the lines they
    // hold come first, the last without its line feed, and the failure shows
    // at the read after them, with its own error number.
    failing_source source{"ab\ncd", 0};
    cookie_io_functions_t io = {read_then_fail, nullptr, nullptr, nullptr};
    FILE* stream = fopencookie(&source, "r", io);
    ASSERT_NE(stream, nullptr);
    text_file* file = text_from_stream(stream);
    char buffer[16];
    ASSERT_NE(read_text_line(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "ab\n");
    ASSERT_NE(read_text_line(buffer, sizeof buffer, file), nullptr);
    EXPECT_STREQ(buffer, "cd");
    errno = 0;
    EXPECT_EQ(read_text_line(buffer, sizeof buffer, file), nullptr);
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(std::ferror(file->stream));
    EXPECT_FALSE(std::feof(file->stream));
    close_text(file);
}

TEST(ReadTextLine, NoRoomReadsNothing)
{
    scratch_dir dir;
    dir.write("t.txt", "ab\n");
    text_file* file = open_text(dir.file("t.txt").c_str());
    ASSERT_NE(file, nullptr);
    char buffer[4] = "xyz";
    EXPECT_EQ(read_text_line(buffer, 0, file), nullptr);
    EXPECT_EQ(read_text_line(buffer, 1, file), nullptr);
    EXPECT_STREQ(buffer, "xyz");
    EXPECT_FALSE(std::feof(file->stream));
    close_text(file);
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

TEST(TakeHugeBlock, ABlockOfAHugePageOrMoreStartsOnOneAndHoldsItsSize)
{
    for (const size_t size : {size_t{1}, size_t{4096}, HUGE_PAGE - 1, HUGE_PAGE, HUGE_PAGE + 1, 3 * HUGE_PAGE}) {
        char* const block = static_cast<char*>(take_huge_block(size));
        ASSERT_NE(block, nullptr) << size;
        if (size >= HUGE_PAGE) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % HUGE_PAGE, 0u) << size;
        }
        // Every byte asked for is there (the address sanitizer checks).
        std::memset(block, 0xA5, size);
        EXPECT_EQ(block[size - 1], static_cast<char>(0xA5)) << size;
        std::free(block);
    }
}
