// The GAL16V8 layout: the fuses that make it a PAL16L8, the way back, every
// setting no PAL16L8 has, refused by name and pin, and the L lines of both
// devices' files, which must give every fuse.
#include "jedconv/gal16v8.h"

#include <gtest/gtest.h>

#include "jedec/jedec_read.h"
#include "jedec/jedec_write.h"

namespace {

// Checks the GAL16V8 layout by building a GAL from a patterned PAL array, changing single fuses
// and converting it back. The refusal cases share one parameterized test, which starts each time
// from a GAL that would be accepted, so the changed settings alone cause the refusal. The last
// test writes a file for each device and reads it back, which ties the L line lists to the writer
// and the reader.
std::vector<uint8_t> patterned_array()
{
    std::vector<uint8_t> fuses(PAL16L8_FUSES);
    // The i / 32 term changes the step from row to row: row 0 has its ones at columns 0, 3, 6 and
    // row 1 at 2, 5, 8, so neighbouring rows cannot be swapped unnoticed.
    for (size_t i = 0; i < fuses.size(); ++i)
        fuses[i] = static_cast<uint8_t>((i * 5 + i / 32) % 3 == 0);
    return fuses;
}

std::vector<uint8_t> bits(size_t count, uint8_t value)
{
    return std::vector<uint8_t>(count, value);
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& fuses, size_t first, size_t count)
{
    return std::vector<uint8_t>(fuses.begin() + first, fuses.begin() + first + count);
}

TEST(Gal16v8, FromPal16l8IsTheSameArrayInComplexMode)
{
    std::vector<uint8_t> pal = patterned_array();
    std::vector<uint8_t> gal = gal16v8_from_pal16l8(pal);
    // The slices below run to fuse 2191 and the last checks index 2193, so a wrong size has to end
    // the test here.
    ASSERT_EQ(GAL16V8_FUSES, gal.size());
    // Plain numbers stand here in place of the header's constants, so that a wrong constant shows
    // up as a failure.
    EXPECT_EQ(pal, slice(gal, 0, 2048));
    EXPECT_EQ(bits(8, 0), slice(gal, 2048, 8)) << "XOR";
    EXPECT_EQ(bits(64, 0), slice(gal, 2056, 64)) << "signature";
    EXPECT_EQ(bits(8, 1), slice(gal, 2120, 8)) << "AC1";
    EXPECT_EQ(bits(64, 1), slice(gal, 2128, 64)) << "PTD";
    EXPECT_EQ(1, gal[2192]) << "SYN";
    EXPECT_EQ(1, gal[2193]) << "AC0";
}

TEST(Gal16v8, ReadsBackToThePal16l8ItWasMadeFrom)
{
    std::vector<uint8_t> pal = patterned_array();
    std::vector<uint8_t> gal = gal16v8_from_pal16l8(pal);
    gal[2056 + 10] = 1;  // the signature is the user's and changes nothing
    std::vector<uint8_t> back;
    conv_error error;
    ASSERT_EQ(0, pal16l8_from_gal16v8(gal, &back, &error)) << error.what;
    EXPECT_EQ(pal, back);
}

TEST(Gal16v8, RowWithItsTermDisabledReadsAsAlwaysFalse)
{
    std::vector<uint8_t> pal = patterned_array();
    std::vector<uint8_t> gal = gal16v8_from_pal16l8(pal);
    // Row 9 is 8 * 1 + 1, which puts its PTD bit at fuse 2137. The pattern has ones in that row,
    // at column 0 for instance, so the zeros expected below can only come from the disabled term.
    gal[GAL_PTD + 9] = 0;  // output 1, term 1
    std::vector<uint8_t> back;
    conv_error error;
    ASSERT_EQ(0, pal16l8_from_gal16v8(gal, &back, &error)) << error.what;
    std::vector<uint8_t> expected = pal;
    for (size_t column = 0; column < 32; ++column)
        expected[9 * 32 + column] = 0;  // every fuse intact
    EXPECT_EQ(expected, back);
}

struct refused_case {
    const char* what;
    std::vector<std::pair<size_t, uint8_t>> settings;  // fuse and the value it is given
    std::string message;
};

class Gal16v8Refuses : public ::testing::TestWithParam<refused_case> {};

TEST_P(Gal16v8Refuses, SaysWhatNoPal16l8Does)
{
    const refused_case& c = GetParam();
    std::vector<uint8_t> gal = gal16v8_from_pal16l8(patterned_array());
    for (const auto& setting : c.settings)
        gal[setting.first] = setting.second;
    std::vector<uint8_t> back;
    conv_error error;
    EXPECT_EQ(1, pal16l8_from_gal16v8(gal, &back, &error)) << c.what;
    EXPECT_EQ(0u, error.line) << c.what;
    EXPECT_EQ(c.message, error.what) << c.what;
}

// An offset into XOR or AC1 counts down from pin 19: GAL_XOR + 2 is pin 17, GAL_XOR + 7 is pin 12
// and GAL_AC1 itself is pin 19. The two ends catch a reversed order.
INSTANTIATE_TEST_SUITE_P(
    Settings, Gal16v8Refuses,
    ::testing::Values(
        refused_case{"registered mode", {{GAL_SYN, 0}}, "GAL16V8 is in registered mode (SYN 0, AC0 1), not complex mode"},
        refused_case{"simple mode", {{GAL_AC0, 0}}, "GAL16V8 is in simple mode (SYN 1, AC0 0), not complex mode"},
        refused_case{"SYN 0, AC0 0", {{GAL_SYN, 0}, {GAL_AC0, 0}}, "GAL16V8 has SYN 0 and AC0 0, not complex mode"},
        refused_case{"active high on pin 17", {{GAL_XOR + 2, 1}}, "output on pin 17 is active high"},
        refused_case{"active high on pin 12", {{GAL_XOR + 7, 1}}, "output on pin 12 is active high"},
        refused_case{"AC1 0 on pin 19", {{GAL_AC1, 0}},
                     "output on pin 19 has AC1 0, not the tri-state output of complex mode"}));

// Fuses in a pattern that no shift or reversal of the list keeps.
std::vector<uint8_t> patterned(size_t count)
{
    std::vector<uint8_t> fuses(count);
    // The i / 5 term makes the spacing uneven: the first ones are at 0, 3, 5, 8 and 10.
    for (size_t i = 0; i < count; ++i)
        fuses[i] = static_cast<uint8_t>((i * 7 + i / 5) % 3 == 0);
    return fuses;
}

TEST(Gal16v8, DeviceFilesReadBackToTheirFuses)
{
    struct device {
        const char* name;
        size_t count;
        std::vector<jedec_line> lines;
    };
    // The file's default is F0, so a fuse of 1 that no L line gives would read back as 0 and fail.
    // Fuse 2193, the GAL's last, is such a 1.
    for (const device& d : {device{"PAL16L8", PAL16L8_FUSES, pal16l8_lines()},
                            device{"GAL16V8", GAL16V8_FUSES, gal16v8_lines()}}) {
        std::vector<uint8_t> fuses = patterned(d.count);
        std::string text = write_jedec(d.name, fuses, d.lines);
        jedec_fuses read;
        jedec_error error;
        ASSERT_EQ(0, read_jedec(text, &read, &error)) << d.name << ": " << jedec_error_text(error);
        EXPECT_EQ(d.count, read.count) << d.name;
        EXPECT_EQ(fuses, read.fuses) << d.name;
        // Finding the text at position 0 means that the file begins with it, the STX byte
        // included.
        EXPECT_EQ(0u, text.find(std::string("\x02Written by jedconv for a ") + d.name + "*\nQP20*\nQF" +
                                std::to_string(d.count) + "*\nF0*\nL0000 "))
            << d.name;
    }
}

}  // namespace
