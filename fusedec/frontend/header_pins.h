// Pin names from a C header: object-like macros whose bodies are pin numbers
// lend their names to inputs and outputs.
#pragma once

#include <cstdint>

// Reads the whole header through the preprocessor, then names the pins from
// the macros it leaves defined. A header that cannot be opened is reported
// and the pins keep their numbers.
void load_define_file(const char* header_name);

// Takes one macro's name for the pins its body names: "N" input N (1-16),
// "N>M" input N and output M (1-8), ">M" output M, "N>" input N. Function-like
// macros, other bodies and pins already named are passed over. Always 0.
int16_t pin_callback(const char* name, const char* body, int16_t kind);
