// A first cover of a table: an irredundant sum of products that holds in
// every state of `lower` and in no state outside `upper` (lower within
// upper), built by splitting on the variables from the highest down
// (Minato and Morreale's recursion). It is found in time that grows with
// the table and the cover, not with the number of cubes an enumeration of
// the states would give, so it is the heuristic's start on large tables.
#pragma once

#include "minimize/state_words.h"

namespace fusekit::minimize {

// Planes of a table of n >= 6 variables.
sop_cover irredundant_cover(const state_plane& lower, const state_plane& upper, int n);

}  // namespace fusekit::minimize
