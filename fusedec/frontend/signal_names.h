// The names the equations give to the array's 16 inputs and 8 outputs: a name
// from the header when one was stored, else the 1-based pin number.
#pragma once

constexpr int INPUT_COUNT = 16;
constexpr int OUTPUT_COUNT = 8;

// The program-wide name tables.
// Entry k names input k + 1 (a heap copy owned by the table), or is null.
extern char* in_names[INPUT_COUNT];
// Entry i names output i + 1 (a heap copy owned by the table), or is null.
extern char* out_names[OUTPUT_COUNT];

// The name of input k (0 to 15). A number is written into a buffer that the
// next call overwrites, so print the name before asking for another.
const char* in_name(int k);

// The name of output i (0 to 7), with the same rule for numbers.
const char* out_name(int i);

// Frees every stored name and empties both tables.
void free_signal_names();
