// The proof must refuse a sum that differs from its function anywhere that
// matters, and the cube algebra under it must answer as the states do.
#include "minimize/result_proof.h"

#include <gtest/gtest.h>

#include <random>

#include "minimize/cover_tautology.h"

namespace fusekit::minimize {

namespace {

// Checks the proof functions and the cube algebra under them against answers reached another way.
// Covers built from random_cube go to sop_tautology and sop_cover_contains, and each answer is
// compared with a walk over all the states through sop_holds. For terms_match_table and
// terms_match_cover the expected answers stand in case tables around one small function with a
// free state. random_cube draws one of three outcomes per variable, so none of its cubes names a
// variable in both masks and none is void.
sop_cube random_cube(int n, std::mt19937_64& rng)
{
    sop_cube c;
    for (int v = 0; v < n; ++v) {
        int roll = static_cast<int>(rng() % 3);
        if (roll == 0)
            c.ones |= uint64_t{1} << v;
        if (roll == 1)
            c.zeros |= uint64_t{1} << v;
    }
    return c;
}

TEST(CoverTautology, AnswersAsTheStatesDo)
{
    // The seed is fixed, so the round number in a failure message leads back to the same cover.
    std::mt19937_64 rng(7);
    int held = 0;
    for (int round = 0; round < 2000; ++round) {
        // n runs from 1 to 7, so the walks below visit at most 128 states.
        int n = 1 + round % 7;
        sop_cover f;
        for (int i = 0, count = 1 + static_cast<int>(rng() % 12); i < count; ++i)
            f.push_back(random_cube(n, rng));
        bool everywhere = true;
        for (uint64_t s = 0; s < (uint64_t{1} << n); ++s)
            everywhere = everywhere && sop_holds(f, s);
        held += everywhere;
        ASSERT_EQ(everywhere, sop_tautology(f)) << "round " << round;
        sop_cube c = random_cube(n, rng);
        bool inside = true;
        for (uint64_t s = 0; s < (uint64_t{1} << n); ++s)
            inside = inside && (!sop_holds(c, s) || sop_holds(f, s));
        ASSERT_EQ(inside, sop_cover_contains(f, c)) << "round " << round;
    }
    // Both answers came up often enough to mean something.
    EXPECT_GT(held, 100);
    EXPECT_LT(held, 1900);
}

// f = x0 x1 + x2 over three variables, state 6 free.
function_table sample_table()
{
    function_table f = table_of_cover(3, {{0b011, 0}, {0b100, 0}}, {});
    set_table_bit(&f.dc, 6, true);
    return f;
}

TEST(TermsMatchTable, RefusesAnyDifferenceOutsideTheFreeStates)
{
    function_table f = sample_table();
    // first_wrong is compared only where match is false. Dropping x0 x1 loses state 3; widening it
    // to x0 gains state 1; narrowing x2 by a complemented x0 loses state 5, while 7 stays covered
    // by x0 x1.
    struct proof_case {
        const char* name;
        sop_cover terms;
        bool complement;
        bool match;
        uint64_t first_wrong;
    } cases[] = {
        {"the sum itself", {{0b011, 0}, {0b100, 0}}, false, true, 0},
        {"a term dropped", {{0b100, 0}}, false, false, 3},
        {"a term too large", {{0b001, 0}, {0b100, 0}}, false, false, 1},
        {"free state left out", {{0b011, 0}, {0b100, 0b010}}, false, true, 0},
        {"a state left out", {{0b011, 0}, {0b100, 0b001}}, false, false, 5},
        {"free state taken", {{0b011, 0}, {0b100, 0}, {0b110, 0}}, false, true, 0},
        {"the complement", {{0, 0b101}, {0, 0b110}}, true, true, 0},
        {"the sum as complement", {{0b011, 0}, {0b100, 0}}, true, false, 0},
        {"a void term counts for nothing", {{0b011, 0}, {0b100, 0}, {1, 1}}, false, true, 0},
        {"a literal past the table's variables", {{0b011, 0}, {0b100, 0}, {0b1000, 0}}, false, true, 0},
    };
    for (const proof_case& c : cases) {
        // 99 is no state of this eight-state table, so a refusal that left first unset would show.
        uint64_t first = 99;
        EXPECT_EQ(c.match, terms_match_table(f, c.terms, c.complement, &first)) << c.name;
        if (!c.match) {
            EXPECT_EQ(c.first_wrong, first) << c.name;
        }
    }
    // The last word of a large table counts as much as the first.
    function_table big = table_of_cover(20, {{uint64_t{1} << 19 | 1, 0}}, {});
    uint64_t first = 0;
    EXPECT_TRUE(terms_match_table(big, {{uint64_t{1} << 19 | 1, 0}}, false, &first));
    EXPECT_FALSE(terms_match_table(big, {{uint64_t{1} << 19 | 1, 2}}, false, &first));
    // The extra complemented x1 loses the states with x0, x1 and x19 all at 1; the lowest is 2^19
    // + 2 + 1, bit 3 of word 8192.
    EXPECT_EQ((uint64_t{1} << 19) + 3, first);
}

TEST(TermsMatchCover, RefusesAnyDifferenceOutsideTheFreeStates)
{
    // The same function as covers, over variables 10, 20 and 30.
    const uint64_t a = uint64_t{1} << 10, b = uint64_t{1} << 20, c = uint64_t{1} << 30;
    // The free state has a at 0 and b and c at 1. The term b with a complemented also holds where
    // c is 0, outside both on and dc, so that case is refused.
    sop_cover on = {{a | b, 0}, {c, 0}}, dc = {{b | c, a}};
    struct proof_case {
        const char* name;
        sop_cover terms;
        bool complement;
        bool match;
    } cases[] = {
        {"the sum itself", {{a | b, 0}, {c, 0}}, false, true},
        {"a term dropped", {{c, 0}}, false, false},
        {"a term too large", {{a, 0}, {c, 0}}, false, false},
        {"free state taken", {{a | b, 0}, {c, 0}, {b, a}}, false, false},
        {"free state left out", {{a | b, 0}, {c, b}, {a | c, 0}}, false, true},
        {"the complement", {{0, a | c}, {0, b | c}}, true, true},
        {"the complement with the free state", {{0, a | c}, {0, b | c}, {b | c, a}}, true, true},
        {"the complement short of a state", {{0, a | c}}, true, false},
        {"the sum as complement", {{a | b, 0}, {c, 0}}, true, false},
    };
    for (const proof_case& t : cases)
        EXPECT_EQ(t.match, terms_match_cover(on, dc, t.terms, t.complement)) << t.name;
}

}  // namespace

}  // namespace fusekit::minimize
