// The preprocessor's main loop: directives, conditional groups, and the
// ordinary lines it hands back expanded.
#pragma once

#include <cstdint>

#include "fusedec/preproc/pp_limits.h"

// The next ordinary line, macros expanded, into output (at most capacity - 1
// characters and a terminator): 0 a line, 1 the input has ended.
int16_t pp_get_line(char* output, int16_t capacity);

// Receives the expanded text of each #pragma line in an active group. The
// program that links the preprocessor gives it (fusedec's does nothing), so
// a test or a fuzz target can give its own and see what arrives.
void pp_pragma(const char* text);

// Returns the whole preprocessor to its program-start state: every source
// closed, src_name empty and src_line 0, no conditional open, no include
// directory, the macro table empty, the #if evaluator cleared. For tests,
// fuzz targets and benchmarks that read many headers in one process.
void pp_reset();

// States of the innermost open conditional. Lines are passed on and all
// directives obeyed in COND_OUTSIDE, COND_TAKING and COND_ELSE (the active
// states); opening a conditional gives COND_SEEKING plus its truth.
constexpr int16_t COND_OUTSIDE = 2;  // no conditional is open
constexpr int16_t COND_SEEKING = 4;  // every branch so far was false
constexpr int16_t COND_TAKING = 5;   // inside the branch being taken
constexpr int16_t COND_DONE = 8;     // a branch was taken; the rest is skipped
constexpr int16_t COND_ELSE = 9;     // inside #else, every earlier branch false
// A branch was taken and this conditional's #else has been met: the rest is
// skipped, and a further #else or #elif is misplaced.
constexpr int16_t COND_DONE_AFTER_ELSE = 10;

// Program-wide state of the conditionals.
extern int16_t cond_state;                // the innermost open conditional
extern int16_t cond_stack[COND_LIMIT];    // saved states, outermost at index 0
extern uint8_t cond_depth;                // entries of cond_stack in use

// Returns the conditional state to its program-start value: no conditional
// open (for tests and fuzz targets, between cases).
void cond_reset();
