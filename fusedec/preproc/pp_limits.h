// The fixed limits of the header preprocessor, each named once, for the code
// and its tests alike.
#pragma once

#include <cstddef>
#include <cstdint>

// A logical source line: at most 1023 characters and a terminator.
constexpr int LINE_BUF_SIZE = 1024;

// The capacity of an expanded line and of an expanded directive operand:
// at most 1022 characters and a terminator.
constexpr int16_t LINE_CAPACITY = 1023;

// The capacity of an expanded #include operand: at most 254 characters and a
// terminator.
constexpr int16_t INCLUDE_OPERAND_CAPACITY = 255;

// Files that #include can suspend at once.
constexpr int INCLUDE_LIMIT = 16;

// Conditionals nested in active groups.
constexpr int COND_LIMIT = 32;

// Parameters of one macro: each is stored as a marker byte from 1 up.
constexpr int16_t MAX_PARAMS = 31;

// Names are looked up by their first 32 characters.
constexpr size_t LOOKUP_LENGTH = 32;

// The characters of a word of an #if expression that the evaluator keeps.
constexpr int EXPR_WORD_MAX = 79;

// A path formed from an include directory and a name: at most 79 characters
// and a terminator.
constexpr size_t PATH_BUF_SIZE = 80;
