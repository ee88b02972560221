// The pinned functions of the minimizer's benchmarks, made from fixed seeds
// so that every run and every machine sees the same ones.
#pragma once

#include <string>
#include <vector>

#include "minimize/function_table.h"

// A random design's output: the table of a sum of `products` random
// products over `inputs` variables, each product naming each variable with
// probability `named_percent` in a random polarity.
fusekit::minimize::function_table random_design_table(int inputs, int products, int named_percent, unsigned seed);

// A random table: each state 1 with probability one half, free with
// probability dc_percent.
fusekit::minimize::function_table random_dense_table(int inputs, int dc_percent, unsigned seed);

struct pinned_function {
    std::string name;  // e.g. "design8x16_2": 8 inputs, 16 products, the second seed
    fusekit::minimize::function_table table;
};

// The set whose term counts are compared with the exact minimum: dense
// random tables of 4 to 10 inputs, and random designs of 6 to 10 inputs.
std::vector<pinned_function> pinned_functions();

// The large tables timed: a random design of 36 products over 16 or 21
// inputs, each naming about a third of the inputs.
fusekit::minimize::function_table large_design_table(int inputs);
