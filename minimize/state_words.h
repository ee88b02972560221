// Bit planes of tables of at least six variables, as the minimizer's own
// steps use them: the states a cube spans are walked word by word, the low
// six variables within a word by a mask, the others by the word's index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "minimize/sop_cube.h"

namespace fusekit::minimize {

using state_plane = std::vector<uint64_t>;

// The states of a word whose variable v (0 to 5) is 1.
extern const uint64_t variable_in_word[6];

// The states of a word that the cube's literals on variables 0 to 5 allow.
inline uint64_t cube_word_mask(const sop_cube& c)
{
    uint64_t mask = ~uint64_t{0};
    for (uint64_t b = (c.ones | c.zeros) & 63; b; b &= b - 1) {
        int v = __builtin_ctzll(b);
        if (c.ones & (uint64_t{1} << v))
            mask &= variable_in_word[v];
        if (c.zeros & (uint64_t{1} << v))
            mask &= ~variable_in_word[v];
    }
    return mask;
}

// Calls visit(word, mask) for each word of a table of n >= 6 variables that
// the cube meets, mask being the cube's states in it, in increasing order of
// words, until visit returns false. Returns false when it stopped early.
template <typename Visit>
bool for_each_cube_word(const sop_cube& c, int n, Visit visit)
{
    uint64_t mask = cube_word_mask(c);
    if (mask == 0 || (c.ones & c.zeros) != 0)
        return true;
    uint64_t high = (uint64_t{1} << (n - 6)) - 1;
    uint64_t fixed = (c.ones >> 6) & high;
    uint64_t free = ~((c.ones | c.zeros) >> 6) & high;
    uint64_t part = 0;
    do {
        if (!visit(static_cast<size_t>(fixed | part), mask))
            return false;
        part = (part - free) & free;
    } while (part != 0);
    return true;
}

// The bits of x at the places of positions, packed to the low end in their
// order; spread_bits puts packed bits back at those places.
uint64_t gather_bits(uint64_t x, uint64_t positions);
uint64_t spread_bits(uint64_t packed, uint64_t positions);

// The values the variables take among states noted a word at a time: the
// smallest cube that holds them all.
struct seen_values {
    uint64_t all;        // the table's variables
    uint64_t ones = 0;   // bit v set when some state has variable v at 1
    uint64_t zeros = 0;  // and at 0
};

// Notes the states of word w, a word of a table of at least six variables.
void note_states(seen_values* seen, size_t w, uint64_t states);

// The smallest cube of the states noted; a void cube when none were.
sop_cube cube_of_seen(const seen_values& seen);

// Whether every state of the cube lies in the plane.
bool cube_inside(const state_plane& plane, int n, const sop_cube& c);

// Sets the cube's states in the plane.
void paint_cube(state_plane* plane, int n, const sop_cube& c);

// The smallest cube that holds every state of the plane that the cube c
// allows, within a table of n variables; a void cube when there is none.
sop_cube supercube_within(const state_plane& plane, int n, const sop_cube& c);

// The cube of all states that a and b span together.
sop_cube supercube_of(const sop_cube& a, const sop_cube& b);

// Whether any bit of the plane is set.
bool plane_any(const state_plane& plane);

}  // namespace fusekit::minimize
