// Writing the fuse map as sum-of-products equations, one line per live term.
#pragma once

#include <cstdio>

#include "fusedec/floor/compiler.h"

// The stream the equations go to: standard output, or null while they go to
// the named output file, which the output library writes.
extern FILE* out_stream;

// Whether a write of the equations failed (the run then ends with status 1).
extern bool out_failed;

// printf onto the equations' output; a failed write is reported and the run
// goes on.
void out_printf(const char* format, ...) PRINTF_LIKE(1, 2);

// Creates the named output (standard output when null), writes the include
// line when a header was named (header_name not null), the equations of all
// eight outputs of the fuse map (or of the device in effect), and closes the
// output. A named output replaces its file only when every write succeeded.
void write_equations(const char* output_name, const char* header_name);

// Writes the literals of the fuse map's row (term) row, then the line end.
void print_term(int row);
