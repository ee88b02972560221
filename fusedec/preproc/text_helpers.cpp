// The byte classes and the literal measure used wherever header text is read.
#include "fusedec/preproc/text_helpers.h"

#include "fusedec/frontend/diagnostics.h"

// Sorts bytes into classes through a table built at compile time, so each header test is one
// lookup and a mask. A byte can hold several classes: '7' gets CLASS_DIGIT | CLASS_IDENT, 2 + 4 =
// 6. Beside the table, quoted_len measures a literal and check_mem_raw stops the run on null;
// neither consults it.
static constexpr uint8_t class_of(int byte)
{
    uint8_t classes = 0;
    if (byte == 9 || byte == 10 || byte == 11 || byte == 12 || byte == 13 || byte == 32)
        classes |= CLASS_BLANK;
    if (byte >= '0' && byte <= '9')
        classes |= CLASS_DIGIT | CLASS_IDENT;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_')
        classes |= CLASS_IDENT;
    if (byte == '"' || byte == '\'')
        classes |= CLASS_QUOTE;
    if (byte < 32)
        classes |= CLASS_CONTROL;
    // The accented letters of the old code page count as letters.
    if ((byte >= 0x80 && byte <= 0x97) || (byte >= 0xB0 && byte <= 0xB7))
        classes |= CLASS_IDENT;
    return classes;
}

static constexpr char_class_table make_class_table()
{
    char_class_table table{};
    for (int byte = 0; byte < 256; ++byte)
        table.entries[byte] = class_of(byte);
    return table;
}

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it local to this source.
constexpr char_class_table char_classes = make_class_table();

int16_t quoted_len(const char* text)
{
    const char quote = text[0];
    int length = 1;
    while (text[length] != '\0' && text[length] != quote) {
        // Without the terminator test, a trailing backslash would carry length beyond the text's
        // end.
        if (text[length] == '\\' && text[length + 1] != '\0')
            ++length;
        ++length;
    }
    if (text[length] == quote)
        ++length;
    return static_cast<int16_t>(length);
}

void* check_mem_raw(void* pointer)
{
    if (!pointer)
        report_msg(SEV_FATAL, "Out of memory");
    return pointer;
}
