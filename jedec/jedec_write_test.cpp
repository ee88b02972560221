// The JEDEC writer: the whole text of a tiny device byte for byte, and files
// of several sizes read back to the fuses they were written from.
#include "jedec/jedec_write.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "jedec/jedec_read.h"

namespace fusekit::jedec {

namespace {

// A whole file: frame (from its STX to its ETX), then the transmission
// checksum, which this test adds up on its own, and an LF.
std::string with_checksum(const std::string& frame)
{
    unsigned sum = 0;
    for (char c : frame)
        sum += static_cast<unsigned char>(c);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
    return frame + digits + "\n";
}

TEST(JedecWrite, WritesTheWholeFileInItsFixedForm)
{
    // Fuses 0110 in two lines: the fuse list is the byte 06.
    EXPECT_EQ(with_checksum("\x02Written by jedconv for a TEST*\nQP20*\nQF4*\nF0*\nL0000 01*\nL0002 10*\nC0006*\n\x03"),
              write_jedec("TEST", {0, 1, 1, 0}, {{0, 2}, {2, 2}}));
    // Ten fuses, 1 at 0 and 9: the bytes 01 and 02; 24 pins, lines in the order given.
    EXPECT_EQ(with_checksum("\x02Written by jedconv for a BIG*\nQP24*\nQF10*\nF0*\nL0009 1*\nL0000 100000000*\n"
                            "C0003*\n\x03"),
              write_jedec("BIG", {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {{9, 1}, {0, 9}}, 24));
}

// Fuses in a pattern that no shift or reversal of the list keeps.
std::vector<uint8_t> patterned(size_t count)
{
    std::vector<uint8_t> fuses(count);
    for (size_t i = 0; i < count; ++i)
        fuses[i] = static_cast<uint8_t>((i * 7 + i / 5) % 3 == 0);
    return fuses;
}

// Lines of width fuses from the first fuse on, the last one shorter when the
// count is not a multiple of the width.
std::vector<jedec_line> rows(size_t count, size_t width)
{
    std::vector<jedec_line> lines;
    for (size_t first = 0; first < count; first += width)
        lines.push_back({first, std::min(width, count - first)});
    return lines;
}

TEST(JedecWrite, FilesReadBackToTheirFuses)
{
    struct layout {
        size_t count;
        std::vector<jedec_line> lines;
    };
    for (const layout& l : {layout{2048, rows(2048, 32)}, layout{2194, rows(2194, 40)}, layout{5892, rows(5892, 44)},
                            layout{JEDEC_MAX_FUSES, rows(JEDEC_MAX_FUSES, 100)}}) {
        std::vector<uint8_t> fuses = patterned(l.count);
        std::string text = write_jedec("DEVICE", fuses, l.lines);
        jedec_fuses read;
        problem error;
        ASSERT_TRUE(read_jedec(text, &read, &error)) << l.count << ": " << problem_text(error);
        EXPECT_EQ(l.count, read.count);
        EXPECT_EQ(fuses, read.fuses) << l.count;
    }
}

}  // namespace

}  // namespace fusekit::jedec
