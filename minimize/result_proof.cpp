// The table's proof evaluates the terms a word of states at a time: a term
// gives its mask to every word whose index its literals on the high
// variables allow. It shares nothing with the minimizer's own walks.
#include "minimize/result_proof.h"

#include "minimize/cover_tautology.h"

namespace {

uint64_t low_mask_of(const sop_cube& c)
{
    uint64_t mask = ~uint64_t{0};
    for (uint64_t s = 0; s < 64; ++s) {
        bool holds = (s & c.ones & 63) == (c.ones & 63) && (s & c.zeros & 63) == 0;
        if (!holds)
            mask &= ~(uint64_t{1} << s);
    }
    return mask;
}

}  // namespace

bool terms_match_table(const function_table& f, const sop_cover& terms, bool complement, uint64_t* first_wrong)
{
    const int n = f.variables;
    const size_t words = table_words(n);
    uint64_t used = n >= 6 ? ~uint64_t{0} : (uint64_t{1} << (uint64_t{1} << n)) - 1;
    struct word_term {
        uint64_t mask, high_ones, high_zeros;
    };
    std::vector<word_term> live;
    for (const sop_cube& c : terms) {
        // A literal 1 on a variable every state holds at 0: the term holds nowhere.
        if (n < 64 && (c.ones >> n) != 0)
            continue;
        if (sop_is_void(c))
            continue;
        live.push_back({low_mask_of(c), c.ones >> 6, c.zeros >> 6});
    }
    for (size_t w = 0; w < words; ++w) {
        uint64_t value = 0;
        for (const word_term& t : live)
            if ((w & t.high_ones) == t.high_ones && (w & t.high_zeros) == 0)
                value |= t.mask;
        uint64_t want = complement ? ~f.on[w] : f.on[w];
        uint64_t wrong = (value ^ want) & ~f.dc[w] & used;
        if (wrong != 0) {
            if (first_wrong)
                *first_wrong = w * 64 + __builtin_ctzll(wrong);
            return false;
        }
    }
    return true;
}

bool terms_match_cover(const sop_cover& on, const sop_cover& dc, const sop_cover& terms, bool complement)
{
    if (!complement) {
        // Every term within on or dc, and every cube of on within the terms or dc.
        sop_cover upper = on;
        upper.insert(upper.end(), dc.begin(), dc.end());
        for (const sop_cube& t : terms)
            if (!sop_cover_contains(upper, t))
                return false;
        sop_cover reach = terms;
        reach.insert(reach.end(), dc.begin(), dc.end());
        for (const sop_cube& c : on)
            if (!sop_cover_contains(reach, c))
                return false;
        return true;
    }
    // The complement: no term meets on outside dc, and on, dc and the terms
    // together hold everywhere.
    for (const sop_cube& t : terms)
        for (const sop_cube& c : on)
            if (sop_meet(t, c) && !sop_cover_contains(dc, {t.ones | c.ones, t.zeros | c.zeros}))
                return false;
    sop_cover all = on;
    all.insert(all.end(), dc.begin(), dc.end());
    all.insert(all.end(), terms.begin(), terms.end());
    return sop_tautology(all);
}
