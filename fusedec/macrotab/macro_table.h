// The one table of the preprocessor's macros, program-wide.
#pragma once

#include "fusedec/macrotab/name_tree.h"

// Empty at program start; destroyed with all its records at program exit.
extern name_tree macro_table;

// Destroys every record of macro_table, which is then as at program start.
// For tests and fuzzers that run many cases in one process.
void clear_macro_table();
