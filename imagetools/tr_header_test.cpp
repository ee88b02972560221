// The header's layout in memory and its checksum.
#include "imagetools/tr_header.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A header holding the given name and numbers, its checksum not yet computed.
tr_header make_header(const char* name, uint16_t len, uint8_t sects)
{
    tr_header header;
    std::memset(&header, 0, sizeof header);
    // Blanks go in first so that a shorter name stays padded on the right; the copy below leaves
    // out the terminator and needs a name of at most 8 characters, since a longer one would run on
    // into ext.
    std::memset(header.name, ' ', sizeof header.name);
    std::memcpy(header.name, name, std::strlen(name));
    header.ext = 'C';
    header.start = 0;
    header.len = len;
    header.zero = 0;
    header.sects = sects;
    return header;
}

const uint8_t* raw(const tr_header& header) { return reinterpret_cast<const uint8_t*>(&header); }

TEST(TrHeader, SixteenBitFieldsLieLowByteFirstAtTheirOffsets)
{
    // 0x1234 is 4660 bytes, which take 19 sectors (0x13), and the name fills all 8 places, so no
    // blank shows up in the expected bytes.
    tr_header header = make_header("ABCDEFGH", 0x1234, 0x13);
    header.start = 0xA1B2;
    header.checksum = 0xC3D4;
    const uint8_t expected[17] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'C', 0xB2, 0xA1,
                                  0x34, 0x12, 0x00, 0x13, 0xD4, 0xC3};
    EXPECT_EQ(0, std::memcmp(expected, raw(header), sizeof expected));
    // Reading back goes through le16's conversion, which joins the two stored bytes again: 0x34 |
    // 0x12 << 8 gives 0x1234.
    EXPECT_EQ(0x1234, header.len);
    EXPECT_EQ(0xA1B2, header.start);
}

struct checksum_case {
    const char* what;
    // With one value everywhere the sum is 105 + 257 * 15 * fill, 105 being the positions 0 to 14
    // added up.
    uint8_t fill;        // every byte from 0 to 14
    uint16_t expected;
};

class CntChkFilled : public ::testing::TestWithParam<checksum_case> {};

TEST_P(CntChkFilled, SumsTheFirstFifteenBytes)
{
    tr_header header;
    std::memset(&header, GetParam().fill, offsetof(tr_header, checksum));
    header.checksum = 0xBEEF;  // not covered, so its old value does not count
    cnt_chk(&header);
    EXPECT_EQ(GetParam().expected, header.checksum) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, CntChkFilled,
    ::testing::Values(checksum_case{"all zero: only the positions count", 0x00, 105},
                      checksum_case{"all one: 105 + 257 * 15", 0x01, 3960},
                      // 105 + 257 * 15 * 255 = 983130, which wraps to 90.
                      checksum_case{"all 0xFF: the sum wraps at 16 bits", 0xFF, 90}));

TEST(CntChk, CodeFileNamedAbcOfThreeBytes)
{
    tr_header header = make_header("ABC", 3, 1);
    cnt_chk(&header);
    // The bytes add up to 198 for "ABC", 160 for five blanks, 67 for 'C', 3 for len and 1 for
    // sects, 429 in all; 257 * 429 + 105 = 110358, which wraps to 44822, or 0xAF16.
    EXPECT_EQ(44822, header.checksum);
    EXPECT_EQ(0x16, raw(header)[15]);
    EXPECT_EQ(0xAF, raw(header)[16]);
}

}  // namespace
