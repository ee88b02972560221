// Functions from a 64-bit Mersenne twister read through plain remainders,
// so that the library's distributions cannot change them.
#include "bench/minimize_inputs.h"

#include <random>

using fusekit::minimize::function_table;
using fusekit::minimize::sop_cover;
using fusekit::minimize::sop_cube;
using fusekit::minimize::set_table_bit;
using fusekit::minimize::table_of_cover;
using fusekit::minimize::table_of_zeros;

// The order of draws is part of the result: a variable takes one draw to decide whether it is
// named and a second, for its polarity, only if it is. Changing either step changes every pinned
// design.
function_table random_design_table(int inputs, int products, int named_percent, unsigned seed)
{
    std::mt19937_64 rng(seed);
    sop_cover sum;
    for (int p = 0; p < products; ++p) {
        sop_cube c;
        // The bit goes into ones or zeros but not both, so no product contradicts itself.
        for (int v = 0; v < inputs; ++v)
            if (static_cast<int>(rng() % 100) < named_percent)
                (rng() % 2 ? c.ones : c.zeros) |= uint64_t{1} << v;
        // Repeated products are kept, so the sum may have fewer distinct ones than asked for.
        sum.push_back(c);
    }
    return table_of_cover(inputs, sum, {});
}

function_table random_dense_table(int inputs, int dc_percent, unsigned seed)
{
    std::mt19937_64 rng(seed);
    function_table t = table_of_zeros(inputs);
    for (uint64_t s = 0; s < (uint64_t{1} << inputs); ++s) {
        // With dc_percent 10, rolls 0 to 9 free the state; with 0, none does. A freed state takes
        // no second draw and its bit in on is not set.
        int roll = static_cast<int>(rng() % 100);
        if (roll < dc_percent)
            set_table_bit(&t.dc, s, true);
        else
            set_table_bit(&t.on, s, rng() % 2 == 0);
    }
    return t;
}

std::vector<pinned_function> pinned_functions()
{
    std::vector<pinned_function> all;
    for (int inputs = 4; inputs <= 10; ++inputs)
        for (unsigned seed = 1; seed <= 2; ++seed) {
            int dc = seed == 2 ? 10 : 0;
            // The seed joins size and number: 4 inputs with seed 1 give 401, 10 with seed 2 give
            // 1002, so no two tables share one.
            all.push_back({"dense" + std::to_string(inputs) + "_dc" + std::to_string(dc) + "_" + std::to_string(seed),
                           random_dense_table(inputs, dc, 100 * inputs + seed)});
        }
    // Here design8x16_2 is seeded with 8000 + 160 + 2 = 8162.
    for (int inputs = 6; inputs <= 10; ++inputs)
        for (int products : {inputs, 2 * inputs})
            for (unsigned seed = 1; seed <= 2; ++seed)
                all.push_back({"design" + std::to_string(inputs) + "x" + std::to_string(products) + "_" +
                                   std::to_string(seed),
                               random_design_table(inputs, products, 50, 1000 * inputs + 10 * products + seed)});
    return all;
}

function_table large_design_table(int inputs)
{
    // The seed follows the size: 2116 for 16 inputs, 2121 for 21.
    return random_design_table(inputs, 36, 33, 2100 + inputs);
}
