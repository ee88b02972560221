// The reading state of macro expansion over one text: a source text, or a
// macro body whose parameter markers lead into the argument texts in place.
#pragma once

#include <cstddef>

struct macro_def;

struct text_scanner {
    const char* cur;     // the next byte to read
    const char* resume;  // while cur is in an argument: the body just after its marker
    macro_def* macro;    // the macro whose body is read; null for a source text
};

// The current character, 0 at the end: markers are resolved into their
// arguments, bytes below 32 that are not markers with an argument dropped.
char scan_peek(text_scanner* s);

// The current character, 0 at the end, moving past it.
char scan_next(text_scanner* s);

// The scanner's common case, inline: a byte of 32 or above is the current
// character as it stands, and moving past it needs settling only when the
// byte after it is below 32 (a marker, a dropped byte or the end). Every
// other case goes through scan_peek and scan_next, with the same result.
inline char peek_char(text_scanner* s)
{
    const unsigned char byte = static_cast<unsigned char>(*s->cur);
    return byte >= 32 ? static_cast<char>(byte) : scan_peek(s);
}

inline char next_char(text_scanner* s)
{
    const unsigned char byte = static_cast<unsigned char>(*s->cur);
    if (byte < 32)
        return scan_next(s);
    ++s->cur;
    if (static_cast<unsigned char>(*s->cur) < 32)
        scan_peek(s);
    return static_cast<char>(byte);
}

// Moves past the character that peek_char or scan_peek has just given (not
// the end): the position stands at it, and it is a byte of 32 or above.
inline void step_past(text_scanner* s)
{
    ++s->cur;
    if (static_cast<unsigned char>(*s->cur) < 32)
        scan_peek(s);
}

// The number of characters of the literal whose quote the scanner stands
// at, as read through it; the scanner is left as it was. Never cut to 16
// bits: a literal joined from long arguments is measured whole.
size_t scan_literal_len(const text_scanner* s);
