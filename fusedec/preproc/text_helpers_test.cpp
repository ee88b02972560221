// Tests of the byte classes, skip_blanks, quoted_len and check_mem.
#include "fusedec/preproc/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/reader_test_support.h"

TEST(CharClasses, BoundaryBytesOfEachClass)
{
    // Each run of a class with the bytes just outside it: B blank, D digit
    // (a word character too), W word character, Q quote, C control byte
    // (below 32), - none.
    const struct {
        int byte;
        const char* classes;
    } cases[] = {
        {0x00, "C"}, {0x08, "C"}, {0x09, "BC"}, {0x0A, "BC"}, {0x0D, "BC"}, {0x0E, "C"},
        {0x1F, "C"}, {0x20, "B"}, {0x21, "-"}, {'"', "Q"}, {'#', "-"}, {'&', "-"},
        {'\'', "Q"}, {'(', "-"},
        {'/', "-"}, {'0', "DW"}, {'9', "DW"}, {':', "-"},
        {'@', "-"}, {'A', "W"}, {'Z', "W"}, {'[', "-"},
        {'^', "-"}, {'_', "W"}, {'`', "-"}, {'a', "W"}, {'z', "W"}, {'{', "-"},
        {0x7F, "-"}, {0x80, "W"}, {0x97, "W"}, {0x98, "-"},
        {0xAF, "-"}, {0xB0, "W"}, {0xB7, "W"}, {0xB8, "-"}, {0xFF, "-"},
    };
    for (const auto& c : cases) {
        const char byte = static_cast<char>(c.byte);
        const std::string classes = c.classes;
        EXPECT_EQ(is_blank(byte), classes.find('B') != std::string::npos) << "byte " << c.byte;
        EXPECT_EQ(is_digit(byte), classes.find('D') != std::string::npos) << "byte " << c.byte;
        EXPECT_EQ(is_ident_char(byte), classes.find('W') != std::string::npos) << "byte " << c.byte;
        const uint8_t entry = char_classes[static_cast<unsigned char>(byte)];
        EXPECT_EQ((entry & CLASS_QUOTE) != 0, classes.find('Q') != std::string::npos) << "byte " << c.byte;
        EXPECT_EQ((entry & CLASS_CONTROL) != 0, classes.find('C') != std::string::npos) << "byte " << c.byte;
    }
}

TEST(CharClasses, NoByteOutsideTheRunsHasAClass)
{
    // The runs above hold 6 blanks, 10 digits, 95 word characters (digits,
    // 52 letters, '_' and the 32 letters of the old code page), 2 quotes and
    // 32 control bytes; no other byte may have a class.
    int blanks = 0, digits = 0, word_chars = 0, quotes = 0, controls = 0;
    for (int byte = 0; byte < 256; ++byte) {
        blanks += is_blank(static_cast<char>(byte));
        digits += is_digit(static_cast<char>(byte));
        word_chars += is_ident_char(static_cast<char>(byte));
        quotes += (char_classes[static_cast<unsigned char>(byte)] & CLASS_QUOTE) != 0;
        controls += (char_classes[static_cast<unsigned char>(byte)] & CLASS_CONTROL) != 0;
    }
    EXPECT_EQ(blanks, 6);
    EXPECT_EQ(digits, 10);
    EXPECT_EQ(word_chars, 95);
    EXPECT_EQ(quotes, 2);
    EXPECT_EQ(controls, 32);
}

TEST(SkipBlanks, StopsAtTheFirstOtherCharacterOrTheEnd)
{
    const char* text = " \t\v\f\r\nx y";
    skip_blanks(&text);
    EXPECT_STREQ(text, "x y");

    char all_blank[] = "  \t ";
    char* cursor = all_blank;
    skip_blanks(&cursor);
    EXPECT_EQ(cursor, all_blank + 4);
}

TEST(QuotedLen, MeasuresTheLiteralBothQuotesIncluded)
{
    struct quoted_case {
        const char* text;
        int16_t length;
    } cases[] = {
        {"\"\"", 2},                 // empty literal
        {"\"abc\" rest", 5},
        {"'a\"b' rest", 5},          // the other quote is ordinary inside
        {"\"a'b\"", 5},
        {"\"a\\\"b\" rest", 6},      // an escaped quote does not close
        {"\"ab\\\\\" rest", 6},      // an escaped backslash escapes nothing further
        {"'\\\\' x", 4},
        {"\"abc", 4},                // unterminated: runs to the end of the text
        {"\"ab\\", 4},               // a backslash before the end escapes nothing
        {"'", 1},
    };
    for (const quoted_case& c : cases)
        EXPECT_EQ(quoted_len(c.text), c.length) << c.text;
}

TEST(CheckMem, PassesAPointerThrough)
{
    int value = 0;
    EXPECT_EQ(check_mem(&value), &value);
}

TEST(CheckMemDeathTest, NullIsFatalOutOfMemory)
{
    scratch_cwd dir;
    src_name.clear();
    src_line = 0;
    EXPECT_FATAL_RUN(check_mem(static_cast<char*>(nullptr)));
    EXPECT_EQ(read_fatal_output(), "**Fatal** (0): Out of memory\n\a");
}
