// Telling a fuse map from a JEDEC file, and the map's bytes as JEDEC fuses.
#include "jedconv/fuse_map_form.h"

#include <gtest/gtest.h>

namespace {

// Checks that an input's kind is told from its bytes alone, and that a map turns into JEDEC fuses
// and back. A table of inputs feeds one parameterized test, whose failures print the case's own
// text. The conversion tests then run a whole map both ways and give fuses_from_map maps with a
// single bad byte.
struct kind_case {
    const char* what;
    std::string bytes;
    input_kind kind;
};

class KindOfInput : public ::testing::TestWithParam<kind_case> {};

TEST_P(KindOfInput, IsToldFromTheBytes)
{
    EXPECT_EQ(GetParam().kind, kind_of_input(GetParam().bytes)) << GetParam().what;
}

std::string map_with(size_t at, char byte)
{
    std::string map(2048, '\1');
    map[at] = byte;
    return map;
}

// Bytes 0 and 1 outweigh a '*', so a map with one damaged byte still counts as a map. The \x02 is
// a literal of its own because the escape would otherwise take in the hex digit d after it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, KindOfInput,
    ::testing::Values(kind_case{"map of zeros", std::string(2048, '\0'), INPUT_FUSE_MAP},
                      kind_case{"map of ones", std::string(2048, '\1'), INPUT_FUSE_MAP},
                      kind_case{"map with a stray '*'", map_with(700, '*'), INPUT_FUSE_MAP},
                      kind_case{"map of another size", std::string(2194, '\0'), INPUT_FUSE_MAP},
                      kind_case{"one byte 1", "\1", INPUT_FUSE_MAP},
                      kind_case{"2048 bytes of 2", std::string(2048, '\2'), INPUT_UNKNOWN},
                      kind_case{"JEDEC text", "\x02" "d*QF2048*F0*\x03" "0000", INPUT_JEDEC},
                      kind_case{"JEDEC text of 2048 bytes", "*" + std::string(2047, ' '), INPUT_JEDEC},
                      kind_case{"text with no '*'", "QF2048\n", INPUT_UNKNOWN},
                      kind_case{"empty", "", INPUT_UNKNOWN}));

TEST(FuseMapForm, PresentFusesAreIntactAndBack)
{
    // The length 4 keeps the null bytes, at which a plain literal would end. The map is 4 + 2190 =
    // 2194 bytes, so the conversion may not assume 2048.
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
    // As a signed char 0xFF is negative, yet the message must say 255.
    for (int byte : {2, 0x41, 0xFF}) {
        std::vector<uint8_t> fuses;
        conv_error error;
        EXPECT_EQ(1, fuses_from_map(map_with(1234, static_cast<char>(byte)), &fuses, &error));
        EXPECT_EQ("byte 1234 of the fuse map is " + std::to_string(byte) + ", not 0 or 1", error_text(error));
    }
}

}  // namespace
