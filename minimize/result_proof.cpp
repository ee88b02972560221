// The table's proof paints the terms into a plane of their own, a word of
// states at a time: a term gives its mask to every word whose index its
// literals on the high variables allow; then the plane is compared with the
// table. It shares nothing with the minimizer's own walks.
#include "minimize/result_proof.h"

#include <vector>

#include "minimize/cover_tautology.h"

namespace fusekit::minimize {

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
    // The terms' value in every state, each term painted into the words
    // whose index its literals on the high variables allow.
    std::vector<uint64_t> value(words, 0);
    const uint64_t high = words - 1;
    for (const sop_cube& c : terms) {
        // A literal 1 on a variable every state holds at 0: the term holds nowhere.
        if (sop_is_void(c) || (n < 64 && (c.ones >> n) != 0))
            continue;
        uint64_t mask = low_mask_of(c);
        uint64_t fixed = (c.ones >> 6) & high;
        uint64_t open = ~((c.ones | c.zeros) >> 6) & high;
        uint64_t part = 0;
        do {
            value[fixed | part] |= mask;
            part = (part - open) & open;
        } while (part != 0);
    }
    for (size_t w = 0; w < words; ++w) {
        uint64_t want = complement ? ~f.on[w] : f.on[w];
        uint64_t wrong = (value[w] ^ want) & ~f.dc[w] & used;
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

}  // namespace fusekit::minimize
