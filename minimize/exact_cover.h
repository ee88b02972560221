// The unate covering problem: choose columns, each covering some rows and
// costing something, so that every row is covered at the least total cost.
// Solved by branch and bound: columns every cover needs are taken, rows and
// columns that others dominate are dropped, then the search branches on the
// row with fewest columns and prunes by a bound from rows that no column
// covers two of.
#pragma once

#include <cstdint>
#include <vector>

namespace fusekit::minimize {

struct cover_problem {
    int rows = 0;
    std::vector<std::vector<int>> column_rows;  // the rows each column covers
    std::vector<int64_t> cost;                  // each column's cost, above 0
};

struct cover_choice {
    bool found = false;         // a cover cheaper than the bound was found
    bool complete = false;      // the search ran to its end: nothing cheaper than
                                // what it found (or than the bound) exists
    int64_t cost = 0;           // the cost of the columns, when found
    std::vector<int> columns;   // the columns chosen, when found
};

// The cheapest cover that costs less than bound. The search gives up after
// about `budget` steps (a step is a look at one row of one node), keeping the
// best it has found; complete then stays false.
cover_choice cheapest_cover(const cover_problem& problem, int64_t bound, uint64_t budget);

}  // namespace fusekit::minimize
