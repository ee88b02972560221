// The fuse map's bytes as JEDEC fuses and back.
#include "jedconv/fuse_map_form.h"

#include <gtest/gtest.h>

namespace {

// Every other byte is a valid 1, so only the byte put at the given offset can be refused.
std::string map_with(size_t at, char byte)
{
    std::string map(2048, '\1');
    map[at] = byte;
    return map;
}

TEST(FuseMapForm, PresentFusesAreIntactAndBack)
{
    // The length 4 is passed because a plain C string would end at the first zero byte; 4 + 2190
    // bytes make 2194 fuses.
    std::string map = std::string("\1\0\0\1", 4) + std::string(2190, '\0');
    std::vector<uint8_t> fuses;
    conv_error error;
    ASSERT_EQ(0, fuses_from_map(map, &fuses, &error));
    std::vector<uint8_t> expected(2194, 1);
    expected[0] = expected[3] = 0;
    EXPECT_EQ(expected, fuses);
    EXPECT_EQ(map, map_from_fuses(fuses));
}

TEST(FuseMapForm, MapByteOtherThanZeroOrOneIsNamedByItsOffset)
{
    // Where char is signed, 0xFF is stored as -1, yet the message must still say 255.
    for (int byte : {2, 0x41, 0xFF}) {
        std::vector<uint8_t> fuses;
        conv_error error;
        EXPECT_EQ(1, fuses_from_map(map_with(1234, static_cast<char>(byte)), &fuses, &error));
        EXPECT_EQ("byte 1234 of the fuse map is " + std::to_string(byte) + ", not 0 or 1", error_text(error));
    }
}

}  // namespace
