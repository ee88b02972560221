// Tests of the byte classes, skip_blanks, quoted_len and check_mem.
#include "fusedec/preproc/text_helpers.h"

#include <gtest/gtest.h>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/reader_test_support.h"

TEST(CharClasses, EveryByteHasItsClasses)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool blank = byte == 9 || byte == 10 || byte == 11 || byte == 12 || byte == 13 || byte == 32;
        const bool digit = byte >= '0' && byte <= '9';
        const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' ||
                            (byte >= 0x80 && byte <= 0x97) || (byte >= 0xB0 && byte <= 0xB7);
        EXPECT_EQ(is_blank(c), blank) << "byte " << byte;
        EXPECT_EQ(is_digit(c), digit) << "byte " << byte;
        EXPECT_EQ(is_ident_char(c), digit || letter) << "byte " << byte;
    }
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
