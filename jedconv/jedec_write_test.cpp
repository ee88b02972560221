// The JEDEC writer: the whole text of a tiny device byte for byte, and the
// files of both real devices read back to the fuses they were written from.
#include "jedconv/jedec_write.h"

#include <gtest/gtest.h>

#include "jedconv/gal16v8.h"
#include "jedconv/jedec_read.h"

namespace {

TEST(JedecWrite, WritesTheWholeFileInItsFixedForm)
{
    // Fuses 0110 in two lines: the fuse list is the byte 06. The frame's bytes
    // sum to 0x0B17, which this test adds up on its own.
    std::string text = write_jedec("TEST", {0, 1, 1, 0}, {{0, 2}, {2, 2}});
    std::string frame = "\x02Written by jedconv for a TEST*\nQP20*\nQF4*\nF0*\nL0000 01*\nL0002 10*\nC0006*\n\x03";
    unsigned sum = 0;
    for (char c : frame)
        sum += static_cast<unsigned char>(c);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
    EXPECT_EQ(frame + digits + "\n", text);
}

// Fuses in a pattern that no shift or reversal of the list keeps.
std::vector<uint8_t> patterned(size_t count)
{
    std::vector<uint8_t> fuses(count);
    for (size_t i = 0; i < count; ++i)
        fuses[i] = static_cast<uint8_t>((i * 7 + i / 5) % 3 == 0);
    return fuses;
}

TEST(JedecWrite, DeviceFilesReadBackToTheirFuses)
{
    struct device {
        const char* name;
        size_t count;
        std::vector<jedec_line> lines;
    };
    for (const device& d : {device{"PAL16L8", PAL16L8_FUSES, pal16l8_lines()},
                            device{"GAL16V8", GAL16V8_FUSES, gal16v8_lines()}}) {
        std::vector<uint8_t> fuses = patterned(d.count);
        std::string text = write_jedec(d.name, fuses, d.lines);
        jedec_fuses read;
        conv_error error;
        ASSERT_EQ(0, read_jedec(text, &read, &error)) << d.name << ": " << error_text(error);
        EXPECT_EQ(static_cast<int>(d.count), read.count) << d.name;
        EXPECT_EQ(fuses, read.fuses) << d.name;
        EXPECT_EQ(0u, text.find(std::string("\x02Written by jedconv for a ") + d.name + "*\nQP20*\nQF" +
                                std::to_string(d.count) + "*\nF0*\nL0000 "))
            << d.name;
    }
}

}  // namespace
