// The heuristic minimizer on a table: from a first irredundant cover, the
// loop of expanding each cube to a prime that takes in as many others as it
// can, dropping the cubes the others make redundant, and reducing each cube
// to the part only it covers, so that the next expansion can take another
// road; it stops when a round no longer lowers the cost. The result is an
// irredundant cover of primes; a first cover of more than 4,096 cubes, over
// which the rounds would take hours, is the result itself (irredundant, its
// cubes not all primes).
#pragma once

#include "minimize/state_words.h"

namespace fusekit::minimize {

// The planes of a table of n >= 6 variables: care_on, the states that must
// be covered; upper, those that may be (care_on and the don't-cares).
struct table_problem {
    int variables = 0;
    state_plane care_on;
    state_plane upper;
};

sop_cover heuristic_cover(const table_problem& p);

// The steps, for the exact minimizer and the tests. expand_cover makes every
// cube a prime and drops the cubes another contains; irredundant_subset
// drops cubes until none can go; reduce_cover shrinks each cube to the
// smallest that still covers the states only it covers.
void expand_cover(const table_problem& p, sop_cover* f);
void irredundant_subset(const table_problem& p, sop_cover* f);
void reduce_cover(const table_problem& p, sop_cover* f);

// A cube's cost as a column of a covering problem: one product outweighs
// all the literals any cover can have (2^24 of them), so the cheapest cover
// has the fewest products, and of those the fewest literals.
int64_t cover_cost(const sop_cube& c);

// Whether the cover takes fewer terms, or as many with fewer literals.
bool cheaper_cover(const sop_cover& a, const sop_cover& b);

}  // namespace fusekit::minimize
