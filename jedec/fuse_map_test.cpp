// The fuse map's bytes as JEDEC fuses and back, and the byte that is no
// map's named by its offset.
#include "jedec/fuse_map.h"

#include <gtest/gtest.h>

namespace fusekit::jedec {
namespace {

// Checks the inversion both ways, the limit set by count, and the error for a foreign byte. The
// first map has ones at 0 and 3 alone, so a missing inversion or a shifted index shows.
TEST(FuseMap, PresentFusesAreIntactAndBack)
{
    std::string map = std::string("\1\0\0\1", 4) + std::string(2190, '\0');
    std::vector<uint8_t> fuses;
    problem error;
    ASSERT_TRUE(fuses_of_map(map, map.size(), &fuses, &error)) << problem_text(error);
    std::vector<uint8_t> expected(2194, 1);
    expected[0] = expected[3] = 0;
    EXPECT_EQ(expected, fuses);
    EXPECT_EQ(map, map_of_fuses(fuses));
}

TEST(FuseMap, ReadsTheCountAskedAndNoByteBeyond)
{
    // Byte 20 is no map byte, so reading one past the count would fail the call.
    std::string map = std::string(20, '\1') + "\x41";
    std::vector<uint8_t> fuses;
    ASSERT_TRUE(fuses_of_map(map, 20, &fuses, nullptr));
    EXPECT_EQ(std::vector<uint8_t>(20, 0), fuses);
}

TEST(FuseMap, AByteOtherThanZeroOrOneIsNamedByItsOffset)
{
    for (int byte : {2, 0x41, 0xFF}) {
        std::string map(2048, '\1');
        map[1234] = static_cast<char>(byte);
        // A second bad byte further on shows that the first one is named.
        map[1500] = '\x7F';
        std::vector<uint8_t> fuses;
        problem error;
        EXPECT_FALSE(fuses_of_map(map, map.size(), &fuses, &error));
        EXPECT_EQ("byte 1234 of the fuse map is " + std::to_string(byte) + ", not 0 or 1", problem_text(error));
    }
}

}  // namespace
}  // namespace fusekit::jedec
