// Products and sums of products over up to 64 two-valued variables: the
// form in which the minimizer takes functions and hands its results back.
//
// A variable is a bit number, 0 to 63. A cube is a product of literals: the
// variables whose bit is set in `ones` appear true, those set in `zeros`
// complemented, the others not at all; the cube without literals holds
// everywhere, and one that names a variable in both masks holds nowhere. A
// cover is the OR of its cubes: the empty cover is the constant 0.
#pragma once

#include <cstdint>
#include <vector>

namespace fusekit::minimize {

struct sop_cube {
    uint64_t ones = 0;   // variables that must be 1
    uint64_t zeros = 0;  // variables that must be 0
};

using sop_cover = std::vector<sop_cube>;

bool operator==(const sop_cube& a, const sop_cube& b);
bool operator!=(const sop_cube& a, const sop_cube& b);

// The number of literals of c.
inline int sop_literals(const sop_cube& c)
{
    return __builtin_popcountll(c.ones) + __builtin_popcountll(c.zeros);
}

// The literals of a whole cover.
int sop_literals(const sop_cover& f);

// Whether c holds nowhere (a variable both true and complemented).
inline bool sop_is_void(const sop_cube& c)
{
    return (c.ones & c.zeros) != 0;
}

// Whether every state of inner lies in outer.
inline bool sop_contains(const sop_cube& outer, const sop_cube& inner)
{
    return (outer.ones & ~inner.ones) == 0 && (outer.zeros & ~inner.zeros) == 0;
}

// Whether some state lies in both.
inline bool sop_meet(const sop_cube& a, const sop_cube& b)
{
    return ((a.ones | b.ones) & (a.zeros | b.zeros)) == 0;
}

// The variables the cover's cubes name, as a mask.
uint64_t sop_support(const sop_cover& f);

// Whether the cube holds in the state whose variable i is bit i of state.
bool sop_holds(const sop_cube& c, uint64_t state);

// The cover's value in that state.
bool sop_holds(const sop_cover& f, uint64_t state);

// The order in which results are handed back: fewer literals first, then by
// the variables from 0 up, a complemented literal before a true one before
// none. It is a total order on cubes, so a sorted cover has one form.
bool sop_cube_before(const sop_cube& a, const sop_cube& b);

}  // namespace fusekit::minimize
