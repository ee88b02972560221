// Two-level minimization: the smallest sum of products found for a function
// given as a cover or as a truth table, with don't-cares, or for its
// complement, proven equal to the function before it is handed back.
//
// Where the function depends on few variables (exact_variables), the sum is
// the exact minimum: fewest products, and of those the fewest literals, from
// the function's prime implicants and a branch-and-bound cover. Beyond, and
// where the exact search runs out of its budget, the heuristic's cover is
// kept: an irredundant sum of primes (on random designs as small as the
// minimum, on dense random tables a few percent above it); a function whose
// first cover has more than 4,096 products, a table of noise, gets that
// cover, irredundant but not made of primes, in seconds rather than hours.
// Either way the terms are checked against the function (on the table, or
// by cube algebra on covers) and handed back only when they match it.
#pragma once

#include <cstdint>

#include "minimize/function_table.h"
#include "minimize/sop_cube.h"
#include "problem/problem.h"

namespace fusekit::minimize {

// The most variables the exact search takes.
constexpr int exact_variables_limit = 12;

struct minimize_options {
    // Minimize the complement: 1 where the function is 0, the don't-cares
    // kept. For an output whose cell inverts the sum.
    bool complement = false;
    // The exact minimum is sought where the function depends on at most this
    // many variables (at most exact_variables_limit); past ten, only where
    // the function has at most 2,048 prime implicants, and with an eighth of
    // the budget.
    int exact_variables = exact_variables_limit;
    // The exact search's bound on its steps (a step is a look at one row or
    // one column of a node of the search, some 30 to 40 ns, so the default is
    // about a second); past it the best cover found so far is kept and
    // `minimum` is not claimed.
    uint64_t exact_budget = 30'000'000;
};

// A sum proven equal to its function outside the function's don't-cares.
struct minimized {
    bool minimum = false;  // no sum has fewer products, nor as few with fewer literals
    sop_cover terms;       // the sum, in sop_cube_before order
};

// Both return true with *out the proven sum, and false, *out untouched, with
// *error saying why there is none (a function too wide, or a sum the proof
// refuses).

// A table of at most table_max_variables variables; terms name variables
// below f.variables.
bool minimize_table(const function_table& f, minimized* out, problem* error, const minimize_options& options = {});

// The function 1 on `on` and free on `dc`; the two covers together may name
// any variables from 0 to 63, at most table_max_variables of them, and the
// terms name only those.
bool minimize_cover(const sop_cover& on, const sop_cover& dc, minimized* out, problem* error,
                    const minimize_options& options = {});

}  // namespace fusekit::minimize
