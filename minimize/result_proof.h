// The proof that a minimized sum is the function it was made from: equal to
// it in every state that is not a don't-care. On a table it is checked state
// by state; on covers by cube algebra, so that no table is needed however
// many variables the covers name.
#pragma once

#include <cstdint>

#include "minimize/function_table.h"
#include "minimize/sop_cube.h"

namespace fusekit::minimize {

// Whether terms equal the table's function (its complement, when complement
// is set) in every state that is not a don't-care. A state sets variable i
// to bit i of its number, so variables from f.variables up are 0 in every
// state. When they differ, *first_wrong (if not null) gets the lowest state
// where they do. f must be well formed (table_is_well_formed).
bool terms_match_table(const function_table& f, const sop_cover& terms, bool complement, uint64_t* first_wrong);

// Whether terms equal the function that is 1 on `on` and free on `dc` (or
// its complement) everywhere outside dc.
bool terms_match_cover(const sop_cover& on, const sop_cover& dc, const sop_cover& terms, bool complement);

}  // namespace fusekit::minimize
