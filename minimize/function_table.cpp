// Truth tables: their shape, single bits, and the table of a cover.
#include "minimize/function_table.h"

#include "minimize/state_words.h"

namespace fusekit::minimize {

size_t table_words(int variables)
{
    return variables <= 6 ? 1 : size_t{1} << (variables - 6);
}

function_table table_of_zeros(int variables)
{
    function_table t;
    t.variables = variables;
    t.on.assign(table_words(variables), 0);
    t.dc.assign(table_words(variables), 0);
    return t;
}

void set_table_bit(std::vector<uint64_t>* plane, uint64_t state, bool value)
{
    uint64_t bit = uint64_t{1} << (state & 63);
    if (value)
        (*plane)[state >> 6] |= bit;
    else
        (*plane)[state >> 6] &= ~bit;
}

namespace {

// The states of a table of fewer than six variables within its one word.
uint64_t used_bits(int variables)
{
    return variables >= 6 ? ~uint64_t{0} : (uint64_t{1} << (uint64_t{1} << variables)) - 1;
}

// Paints the cubes into a plane of n variables. Small tables are painted as
// tables of six variables and then cut to their states.
void paint_cover(std::vector<uint64_t>* plane, int n, const sop_cover& f)
{
    int wide = n < 6 ? 6 : n;
    for (const sop_cube& c : f)
        paint_cube(plane, wide, c);
    (*plane)[0] &= used_bits(n);
}

}  // namespace

function_table table_of_cover(int variables, const sop_cover& on, const sop_cover& dc)
{
    function_table t = table_of_zeros(variables);
    paint_cover(&t.on, variables, on);
    paint_cover(&t.dc, variables, dc);
    return t;
}

bool table_is_well_formed(const function_table& t)
{
    if (t.variables < 0 || t.variables > table_max_variables)
        return false;
    size_t words = table_words(t.variables);
    if (t.on.size() != words || t.dc.size() != words)
        return false;
    uint64_t unused = ~used_bits(t.variables);
    return (t.on[0] & unused) == 0 && (t.dc[0] & unused) == 0;
}

}  // namespace fusekit::minimize
