// Telling a JEDEC text from a fuse map by its bytes, and how much of a map is
// read to tell it.
#include "fusedec/frontend/fuse_input.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

input_bytes read_from(const std::string& bytes, size_t map_bytes)
{
    FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    input_bytes got = read_input_bytes(stream, map_bytes);
    std::fclose(stream);
    return got;
}

TEST(InputBytes, AJedecTextHasNoByte0Or1AndAStar)
{
    const std::string jedec = "\x02*QF4*F0*L0 0101*\x03" "0000\n";
    const struct {
        const char* what;
        std::string bytes;
        input_kind kind;
    } cases[] = {
        {"a JEDEC text", jedec, INPUT_JEDEC},
        {"a JEDEC text without STX", "QF4*F0*\n", INPUT_JEDEC},
        {"text without a star", "no star here\n", INPUT_MAP},
        {"a byte 0 at the end", jedec + std::string(1, '\0'), INPUT_MAP},
        {"a byte 1 in the middle", "QF4*\x01*", INPUT_MAP},
        {"a map of zeros", std::string(2048, '\0'), INPUT_MAP},
        {"a map of twos with a star", std::string(2047, '\2') + "*", INPUT_JEDEC},
        {"nothing", "", INPUT_MAP},
    };
    for (const auto& c : cases) {
        input_bytes got = read_from(c.bytes, 2048);
        EXPECT_EQ(c.kind, got.kind) << c.what;
        EXPECT_EQ(c.bytes, got.bytes) << c.what;  // all of these are read whole
    }
}

// A map is read until its bytes are in, not to its end; a text to its end.
TEST(InputBytes, AMapIsReadAsFarAsItsFusesGo)
{
    const std::string map = std::string(200000, '\1');
    input_bytes got = read_from(map, 2048);
    EXPECT_EQ(INPUT_MAP, got.kind);
    EXPECT_GE(got.bytes.size(), 2048u);
    EXPECT_LT(got.bytes.size(), map.size());
    EXPECT_EQ(map.substr(0, got.bytes.size()), got.bytes);

    const std::string text = std::string(200000, 'x') + "*";
    got = read_from(text, 2048);
    EXPECT_EQ(INPUT_JEDEC, got.kind);
    EXPECT_EQ(text, got.bytes);
}

}  // namespace
