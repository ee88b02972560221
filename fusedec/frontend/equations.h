// Writing the fuse map as sum-of-products equations, one line per live term.
#pragma once

#include <cstdio>

// Where the equations go: the output file, or standard output.
extern FILE* out_stream;

// Whether a write of the equations failed (the run then ends with status 1).
extern bool out_failed;

// Ends the run with a fatal message when the named output (if any) is the
// fuse map or the header, by any name or link, so that neither is replaced.
void refuse_output_over_input(const char* output_name, const char* input_name, const char* header_name);

// Creates the named output (standard output when null), writes the include
// line when a header was named (header_name not null), the equations of all
// eight outputs, and closes the output. A named output replaces its file only
// when every write succeeded.
void write_equations(const char* output_name, const char* header_name);

// Writes the literals of one term (its 32 fuse bytes), then the line end.
void print_term(const unsigned char* term);
