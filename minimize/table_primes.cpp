// Primes by dimension: implicant[S] has a bit for every state m whose
// variables in S are 0, set when the cube that leaves S free and fixes the
// other variables as m does lies within the upper plane. implicant[S] comes
// from implicant[S without its highest variable v]: both cubes with v fixed
// must be implicants. A cube is prime when no variable more can be freed.
#include "minimize/table_primes.h"

#include <vector>

#include "minimize/function_table.h"

namespace fusekit::minimize {

namespace {

// The words of a plane over `used` variables (at least one).
size_t words_of(int used)
{
    return used <= 6 ? 1 : size_t{1} << (used - 6);
}

// Whether some state of the cube (free variables S, others as m) must be
// covered.
bool covers_needed(const table_problem& p, uint64_t free, uint64_t m)
{
    uint64_t part = 0;
    do {
        if (table_bit(p.care_on, m | part))
            return true;
        part = (part - free) & free;
    } while (part != 0);
    return false;
}

}  // namespace

bool table_primes(const table_problem& p, int used, size_t most, sop_cover* primes)
{
    const size_t words = words_of(used);
    const uint64_t subsets = uint64_t{1} << used;
    const uint64_t states = uint64_t{1} << used;
    std::vector<state_plane> implicant(subsets);
    implicant[0].assign(p.upper.begin(), p.upper.begin() + words);
    for (uint64_t s = 1; s < subsets; ++s) {
        int v = 63 - __builtin_clzll(s);
        const state_plane& from = implicant[s & ~(uint64_t{1} << v)];
        state_plane& to = implicant[s];
        to.assign(words, 0);
        if (v < 6) {
            unsigned shift = 1u << v;
            for (size_t w = 0; w < words; ++w)
                to[w] = from[w] & (from[w] >> shift) & ~variable_in_word[v];
        } else {
            size_t stride = size_t{1} << (v - 6);
            for (size_t w = 0; w < words; ++w)
                if (!(w & stride))
                    to[w] = from[w] & from[w + stride];
        }
    }
    primes->clear();
    const uint64_t all = states - 1;
    for (uint64_t s = 0; s < subsets; ++s) {
        for (uint64_t m = 0; m < states; ++m) {
            if ((m & s) != 0 || !table_bit(implicant[s], m))
                continue;
            bool prime = true;
            for (int v = 0; v < used && prime; ++v) {
                uint64_t bit = uint64_t{1} << v;
                if (!(s & bit) && table_bit(implicant[s | bit], m & ~bit))
                    prime = false;
            }
            if (prime && covers_needed(p, s, m)) {
                if (primes->size() == most)
                    return false;
                primes->push_back({m & ~s, ~m & ~s & all});
            }
        }
    }
    return true;
}

}  // namespace fusekit::minimize
