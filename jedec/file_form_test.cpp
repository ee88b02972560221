// Telling a file's form by its content: each form among the others' look-alikes,
// and what a file of no form is said to look like.
#include "jedec/file_form.h"

#include <gtest/gtest.h>

#include "jedec/packed_fuses.h"

namespace fusekit::jedec {

namespace {

// Runs one parameterized test over a table of byte strings, each with the form and the description
// that tell_file_form must give for it. Builders above the table make the UTF-16 and fuse map
// inputs. A row with a known form expects an empty description, so a description left on a
// recognized file fails as well.
struct form_case {
    const char* what;
    std::string bytes;
    fuse_file_form form;
    std::string looks_like;  // for FORM_UNKNOWN
};

class FileForm : public ::testing::TestWithParam<form_case> {};

TEST_P(FileForm, IsToldByTheBytes)
{
    const form_case& c = GetParam();
    file_form got = tell_file_form(c.bytes);
    // The label goes into the failure message because the generated test names tell the rows apart
    // by index alone.
    EXPECT_EQ(c.form, got.form) << c.what;
    EXPECT_EQ(c.looks_like, got.looks_like) << c.what;
}

// The literal is split after each hex escape because an escape takes in every hex digit that
// follows: joined, \x02 would swallow the d and \x03 the zeros.
const std::string JEDEC = "\x02" "d*QF2048*F0*\x03" "0000\n";

// Writes the low byte and then a zero, so 'Q' becomes 51 00 in hex; a row that wants a byte-order
// mark puts it in front.
std::string utf16_le(const std::string& text)
{
    std::string bytes;
    for (char c : text)
        bytes += std::string(1, c) + '\0';
    return bytes;
}

// A map of ones with one byte replaced; at must be below size.
std::string map_with(size_t at, char byte, size_t size = 2048)
{
    std::string map(size, '\1');
    map[at] = byte;
    return map;
}

// Literals with a NUL inside carry an explicit length, or the string would end at the first NUL.
// In the cut packed file, 2048 fuses fill 256 bytes and the count adds 4, hence 260. A count of 16
// takes 2 bytes after it, so that six-byte row fits exactly and is packed despite its stars.
INSTANTIATE_TEST_SUITE_P(
    Forms, FileForm,
    ::testing::Values(
        form_case{"JEDEC text", JEDEC, FORM_JEDEC, ""},
        form_case{"JEDEC text without a frame", "QF4*F0*\n", FORM_JEDEC, ""},
        form_case{"JEDEC text of 2048 bytes", "*" + std::string(2047, ' '), FORM_JEDEC, ""},
        form_case{"JEDEC text padded with one NUL", JEDEC + '\0', FORM_JEDEC, ""},
        form_case{"JEDEC text padded with NUL and Ctrl-Z to a map's size",
                  JEDEC + std::string(2048 - JEDEC.size() - 1, '\0') + "\x1A", FORM_JEDEC, ""},
        form_case{"JEDEC text after a byte-order mark and a banner", "\xEF\xBB\xBFPALASM\r\n" + JEDEC, FORM_JEDEC, ""},
        form_case{"JEDEC text in UTF-16 with its mark", "\xFF\xFE" + utf16_le(JEDEC), FORM_JEDEC, ""},
        form_case{"JEDEC text in UTF-16 without a mark", utf16_le(JEDEC), FORM_JEDEC, ""},
        form_case{"a byte 1 inside JEDEC text", "QF4*\x01*", FORM_FUSE_MAP, ""},
        form_case{"a map of zeros", std::string(2048, '\0'), FORM_FUSE_MAP, ""},
        form_case{"a map of ones", std::string(2048, '\1'), FORM_FUSE_MAP, ""},
        form_case{"a map with a stray '*'", map_with(700, '*'), FORM_FUSE_MAP, ""},
        form_case{"a map with a stray 2", map_with(0, '\2'), FORM_FUSE_MAP, ""},
        form_case{"a map whose odd bytes are 0", std::string("\1\0", 2) + std::string(2046, '\0'), FORM_FUSE_MAP, ""},
        form_case{"a GAL16V8's map", std::string(2194, '\0'), FORM_FUSE_MAP, ""},
        form_case{"a packed PAL16L8", write_packed_fuses(std::vector<uint8_t>(2048, 0)), FORM_PACKED, ""},
        form_case{"a packed file whose fuses are all 1", write_packed_fuses(std::vector<uint8_t>(2194, 1)),
                  FORM_PACKED, ""},
        form_case{"a packed file whose fuses look like text", std::string("\0\0\0\x10", 4) + "**", FORM_PACKED, ""},
        form_case{"a packed file cut short", write_packed_fuses(std::vector<uint8_t>(2048, 0)).substr(0, 200),
                  FORM_UNKNOWN,
                  "a packed fuse file cut short or run long: its count 2048 takes 260 bytes, not 200"},
        form_case{"nothing", "", FORM_UNKNOWN, "an empty file"},
        form_case{"text without a star", "no star here\r\n\f", FORM_UNKNOWN, "text with no JEDEC fields (no '*')"},
        form_case{"UTF-16 text without a star", "\xFE\xFF" + std::string("\0n\0o\0\n", 6), FORM_UNKNOWN,
                  "UTF-16 text with no JEDEC fields (no '*')"},
        form_case{"2048 bytes of 2", std::string(2048, '\2'), FORM_UNKNOWN, "binary data with no byte 0 or 1"}));

}  // namespace

}  // namespace fusekit::jedec
