// The preprocessor's main loop: directives, conditional groups, and the
// ordinary lines it hands back expanded.
#pragma once

#include <cstdint>

// The next ordinary line, macros expanded, into output (at most capacity - 1
// characters and a terminator): 0 a line, 1 the input has ended.
int16_t pp_get_line(char* output, int16_t capacity);

// Receives the expanded text of each #pragma line; the application's own.
void pp_pragma(const char* text);
