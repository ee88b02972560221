// The recursion: the cubes that need variable v at 0 come from the states of
// the 0 half that the 1 half cannot take, those that need it at 1 likewise,
// and what is left of both halves is covered without v, within the states
// both halves allow.
#include "minimize/isop.h"

#include <algorithm>
#include <vector>

namespace fusekit::minimize {

namespace {

constexpr uint64_t ALL = ~uint64_t{0};

// A function of variables 0 to v within one word, repeated over the others:
// its cofactors keep that form.
uint64_t cofactor0(uint64_t t, int v)
{
    uint64_t half = t & ~variable_in_word[v];
    return half | (half << (1u << v));
}

uint64_t cofactor1(uint64_t t, int v)
{
    uint64_t half = t & variable_in_word[v];
    return half | (half >> (1u << v));
}

struct isop_run {
    sop_cover* out;

    // Covers lower within upper, both functions of variables 0 to n - 1
    // (n <= 6) repeated over the word; returns the states covered.
    uint64_t in_word(uint64_t lower, uint64_t upper, int n, sop_cube prefix)
    {
        if (lower == 0)
            return 0;
        if (upper == ALL) {
            out->push_back(prefix);
            return ALL;
        }
        // Without variables both are constants, and lower lies within upper:
        // one of the two answers above was given.
        if (n == 0)
            return 0;
        int v = n - 1;
        uint64_t l0 = cofactor0(lower, v), l1 = cofactor1(lower, v);
        uint64_t u0 = cofactor0(upper, v), u1 = cofactor1(upper, v);
        uint64_t bit = uint64_t{1} << v;
        uint64_t r0 = in_word(l0 & ~u1, u0, v, {prefix.ones, prefix.zeros | bit});
        uint64_t r1 = in_word(l1 & ~u0, u1, v, {prefix.ones | bit, prefix.zeros});
        uint64_t rest = (l0 & ~r0) | (l1 & ~r1);
        uint64_t rs = in_word(rest, u0 & u1, v, prefix);
        return (r0 & ~variable_in_word[v]) | (r1 & variable_in_word[v]) | rs;
    }

    // The same over 2^(n-6) words (n > 6), the states covered into covered.
    void in_words(const uint64_t* lower, const uint64_t* upper, int n, sop_cube prefix, uint64_t* covered)
    {
        if (n == 6) {
            covered[0] = in_word(lower[0], upper[0], 6, prefix);
            return;
        }
        size_t words = size_t{1} << (n - 6);
        bool lower_empty = true, upper_full = true;
        for (size_t i = 0; i < words; ++i) {
            lower_empty = lower_empty && lower[i] == 0;
            upper_full = upper_full && upper[i] == ALL;
        }
        if (lower_empty) {
            std::fill(covered, covered + words, 0);
            return;
        }
        if (upper_full) {
            out->push_back(prefix);
            std::fill(covered, covered + words, ALL);
            return;
        }
        size_t half = words / 2;
        uint64_t bit = uint64_t{1} << (n - 1);
        const uint64_t *l0 = lower, *l1 = lower + half, *u0 = upper, *u1 = upper + half;
        std::vector<uint64_t> part(half), rest_upper(half), rest(half);
        for (size_t i = 0; i < half; ++i)
            part[i] = l0[i] & ~u1[i];
        in_words(part.data(), u0, n - 1, {prefix.ones, prefix.zeros | bit}, covered);
        for (size_t i = 0; i < half; ++i)
            part[i] = l1[i] & ~u0[i];
        in_words(part.data(), u1, n - 1, {prefix.ones | bit, prefix.zeros}, covered + half);
        for (size_t i = 0; i < half; ++i) {
            part[i] = (l0[i] & ~covered[i]) | (l1[i] & ~covered[half + i]);
            rest_upper[i] = u0[i] & u1[i];
        }
        in_words(part.data(), rest_upper.data(), n - 1, prefix, rest.data());
        for (size_t i = 0; i < half; ++i) {
            covered[i] |= rest[i];
            covered[half + i] |= rest[i];
        }
    }
};

}  // namespace

sop_cover irredundant_cover(const state_plane& lower, const state_plane& upper, int n)
{
    sop_cover result;
    isop_run run{&result};
    std::vector<uint64_t> covered(lower.size());
    run.in_words(lower.data(), upper.data(), n, sop_cube{}, covered.data());
    return result;
}

}  // namespace fusekit::minimize
