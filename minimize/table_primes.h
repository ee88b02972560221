// The prime implicants of a table of few variables: the cubes within the
// upper plane that no larger such cube contains, and that cover at least one
// state that must be covered.
#pragma once

#include "minimize/table_heuristic.h"

namespace fusekit::minimize {

// The primes of p over its variables 0 to used - 1 (p depends on no other;
// used <= p.variables and used <= 12) into *primes, each a cube over those
// variables. False, with *primes unfinished, when there are more than most.
bool table_primes(const table_problem& p, int used, size_t most, sop_cover* primes);

}  // namespace fusekit::minimize
