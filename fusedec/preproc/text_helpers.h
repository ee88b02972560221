// Character classes and small text helpers shared by the preprocessor, the
// macro parser and the #if evaluator.
#pragma once

#include <cstdint>

constexpr uint8_t CLASS_BLANK = 1;
constexpr uint8_t CLASS_DIGIT = 2;
constexpr uint8_t CLASS_IDENT = 4;
constexpr uint8_t CLASS_QUOTE = 8;    // '"' and '\''
constexpr uint8_t CLASS_CONTROL = 16;  // the bytes 0 to 31, the terminator among them

// The classes of all 256 byte values, indexed by the unsigned byte.
struct char_class_table {
    uint8_t entries[256];
    uint8_t operator[](unsigned char byte) const { return entries[byte]; }
};
extern const char_class_table char_classes;

// Tab, line feed, vertical tab, form feed, carriage return and space.
inline bool is_blank(char c) { return char_classes[static_cast<unsigned char>(c)] & CLASS_BLANK; }
// '0' to '9'.
inline bool is_digit(char c) { return char_classes[static_cast<unsigned char>(c)] & CLASS_DIGIT; }
// Digits, letters, '_', and the bytes 0x80-0x97 and 0xB0-0xB7.
inline bool is_ident_char(char c) { return char_classes[static_cast<unsigned char>(c)] & CLASS_IDENT; }

// Moves the cursor past blanks; the terminator stops it.
inline void skip_blanks(const char** cursor)
{
    while (is_blank(**cursor))
        ++*cursor;
}
inline void skip_blanks(char** cursor)
{
    while (is_blank(**cursor))
        ++*cursor;
}

// The length of the quoted literal that text begins with (a '"' or '\''),
// both quotes counted; a backslash escapes the one character after it. A
// literal the text ends inside runs to the terminator.
int16_t quoted_len(const char* text);

// Ends the run with the fatal "Out of memory" when an allocation gave null.
void* check_mem_raw(void* pointer);
template <typename T>
T* check_mem(T* pointer)
{
    return static_cast<T*>(check_mem_raw(pointer));
}
