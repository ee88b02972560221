// How much of an input is read to tell its form: all of it up to the size
// bound, of a file that says it is larger only its first bytes, and of a
// stream that gives no length (a device, a pipe) one byte past the bound,
// of which only the first bytes are kept.
#include "fusedec/frontend/fuse_input.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using fusekit::jedec::FORM_FUSE_MAP;
using fusekit::jedec::FORM_JEDEC;
using fusekit::jedec::FORM_UNKNOWN;
using fusekit::jedec::fuse_file_form;

namespace {

input_bytes read_from(const std::string& bytes, int32_t length)
{
    FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    input_bytes got = read_input_bytes(stream, length);
    std::fclose(stream);
    return got;
}

TEST(InputBytes, AnInputWithinTheBoundIsReadWholeAndToldByItsForm)
{
    const std::string jedec = "\x02*QF4*F0*L0 0101*\x03" "0000\n";
    const struct {
        const char* what;
        std::string bytes;
        fuse_file_form form;
    } cases[] = {
        {"a JEDEC text", jedec, FORM_JEDEC},
        {"a JEDEC text padded with a NUL", jedec + std::string(1, '\0'), FORM_JEDEC},
        {"a map of zeros, longer than the map", std::string(200000, '\0'), FORM_FUSE_MAP},
        {"text without a star", "no star here\n", FORM_UNKNOWN},
    };
    for (const auto& c : cases) {
        input_bytes got = read_from(c.bytes, static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(c.form, got.form.form) << c.what;
        EXPECT_EQ(c.bytes, got.bytes) << c.what;
        EXPECT_FALSE(got.too_large) << c.what;
    }
}

TEST(InputBytes, AFileLargerThanTheBoundIsReadNoFurtherThanItsStart)
{
    // The length the file gives is what tells: its bytes are not read.
    const std::string text = "\x02 design*" + std::string(100000, ' ');
    input_bytes got = read_from(text, INT32_MAX);
    EXPECT_TRUE(got.too_large);
    EXPECT_EQ(FORM_JEDEC, got.form.form);
    EXPECT_EQ(text.substr(0, FORM_PREFIX_BYTES), got.bytes);
}

TEST(InputBytes, AStreamWithoutALengthStopsOneBytePastTheBound)
{
    FILE* zeros = std::fopen("/dev/zero", "rb");
    ASSERT_NE(nullptr, zeros);
    input_bytes got = read_input_bytes(zeros, 0);
    std::fclose(zeros);
    EXPECT_TRUE(got.too_large);
    EXPECT_EQ(std::string(FORM_PREFIX_BYTES, '\0'), got.bytes) << "only the start is kept";
    EXPECT_EQ(FORM_FUSE_MAP, got.form.form);
}

}  // namespace
