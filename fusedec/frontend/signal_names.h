// The names the equations of a bare map give to the array's inputs and
// outputs: a name from the header when one was stored, else the number in
// the array's numbering. Input k + 1 is the array input that the map's
// device reads at its column pair k, output i + 1 the device's cell i in the
// order of their rows: on the PAL16L8, inputs 1 to 16 and outputs 1 to 8.
#pragma once

#include <vector>

// How many inputs and outputs the numbering has.
int array_input_count();
int array_output_count();

// The program-wide name tables: empty until a name is stored, then one entry
// for every input (every output).
// Entry k names input k + 1 (a heap copy owned by the table), or is null.
extern std::vector<char*>& in_names;
// Entry i names output i + 1 (a heap copy owned by the table), or is null.
extern std::vector<char*>& out_names;

// The name of input k (from 0). A number is written into a buffer that the
// next call overwrites, so print the name before asking for another.
const char* in_name(int k);

// The name of output i (from 0), with the same rule for numbers.
const char* out_name(int i);

// Frees every stored name and empties both tables.
void free_signal_names();
