// Macro expansion of a text into a bounded buffer.
#pragma once

#include <cstddef>
#include <cstdint>

struct macro_def;

// Expands text into out, writing at most capacity - 1 characters and a
// terminator. With if_mode set, "defined" and the name after it are copied
// unexpanded. Returns 0 when complete, 1 when the expansion did not fit
// ("Line after macro expansion too long"); out holds a terminated text either way.
int16_t expand_line(char* out, int16_t capacity, const char* text, int16_t if_mode);

// The reading state over one text: a source text, or a macro body with its
// arguments read in place where the body's markers stand.
struct text_scanner {
    const char* cur;     // the next byte to read
    const char* resume;  // while cur is in an argument: the body just after its marker
    macro_def* macro;    // the macro whose body is read; null for a source text
};

// Where the next output character goes, and how many more may be written.
extern char* out_pos;
extern uint16_t out_room;

// Expands one text, nested macro bodies included, at out_pos. m is the
// macro whose body text is (null for a source text); it is idle again when
// the text has ended. Only expand_line calls it: it sets up the output and
// catches the abandoning of an expansion that runs out of room.
void expand_text(const char* text, macro_def* m, int16_t if_mode);

// At the start of a word: the macro it invokes, made busy with its arguments
// collected, the scanner then standing after the invocation. Null when the
// word invokes nothing; the scanner then stands where it stood.
macro_def* invoke_macro(text_scanner* s);

// The current character, 0 at the end: markers are resolved into their
// arguments, bytes below 32 that are not markers with an argument dropped.
char scan_peek(text_scanner* s);

// The current character, 0 at the end, moving past it.
char scan_next(text_scanner* s);

// The number of characters of the literal whose quote the scanner stands
// at, as read through it; the scanner is left as it was.
size_t scan_literal_len(const text_scanner* s);
