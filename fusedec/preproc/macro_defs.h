// Macro records and the #define / #undef operations that build and change
// the macro table.
#pragma once

#include <cstdint>

// Parses the operand of a #define line (the text after the directive word and
// its blanks) and enters the macro, or reports why not.
void define_macro(char* operand);

// Removes the macro named at the start of the operand of an #undef line, if
// defined. May write a NUL byte into the operand just after the name.
void undef_macro(char* operand);

// The body of the macro named by the first word (within the first 32
// characters) of text, or null when no such macro is defined.
const char* pp_defined(const char* text);

// Called once per macro: its name, its body in stored form, its parameter
// count (0 for an object-like macro). The result is not used.
using macro_callback = int16_t (*)(const char* name, const char* body, int16_t kind);

// Hands every macro of the table to the callback, in ascending name order.
void pp_for_each_macro(macro_callback callback);
