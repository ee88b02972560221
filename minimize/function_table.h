// A function of n variables as a truth table: one bit a state for its value
// and one for whether the state is a don't-care. State s sets variable i to
// bit i of s; its bits are bit s % 64 of word s / 64. A table of fewer than
// six variables has one word, of which the low 2^n bits are used and the
// rest are 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "minimize/sop_cube.h"

namespace fusekit::minimize {

// The largest table the minimizer takes: 2^24 states, 2 MiB a bit plane.
constexpr int table_max_variables = 24;

struct function_table {
    int variables = 0;          // n: the table has 2^n states
    std::vector<uint64_t> on;   // bit set: the function is 1 in that state
    std::vector<uint64_t> dc;   // bit set: the state's value does not matter
};

// The number of words a bit plane of n variables takes.
size_t table_words(int variables);

// A table of n variables, 0 everywhere, without don't-cares. n is 0 to
// table_max_variables.
function_table table_of_zeros(int variables);

// The bit of a state in a plane; inline, as the minimizer's inner loops
// read planes through it.
inline bool table_bit(const std::vector<uint64_t>& plane, uint64_t state)
{
    return (plane[state >> 6] >> (state & 63)) & 1;
}

void set_table_bit(std::vector<uint64_t>* plane, uint64_t state, bool value);

// The table of a cover's ON-set and don't-care set over the variables 0 to
// n - 1; the cubes must name no other variable.
function_table table_of_cover(int variables, const sop_cover& on, const sop_cover& dc);

// Whether the table's shape is sound: variables within range, planes of the
// right length, no bit set past the states of a small table.
bool table_is_well_formed(const function_table& t);

}  // namespace fusekit::minimize
