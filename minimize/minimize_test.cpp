// The minimizer against a brute-force oracle on small functions, and its
// heuristic's covers checked state by state on large ones.
#include "minimize/minimize.h"

#include <gtest/gtest.h>

#include <random>

#include "minimize/brute_force_minimum.h"

namespace fusekit::minimize {

// A cube as the messages show it: each variable from 0 up as 0, 1 or -.
void PrintTo(const sop_cube& c, std::ostream* out)
{
    int top = 63 - __builtin_clzll((c.ones | c.zeros) | 1);
    for (int v = 0; v <= top; ++v) {
        uint64_t bit = uint64_t{1} << v;
        *out << ((c.zeros & bit) ? '0' : (c.ones & bit) ? '1' : '-');
    }
}

namespace {

// minimize_table and minimize_cover as a test asserts them: true with the
// sum in *m, or a failure that says why there is none.
::testing::AssertionResult table_minimum(const function_table& f, minimized* m, const minimize_options& options = {})
{
    problem why;
    if (minimize_table(f, m, &why, options))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.what;
}

::testing::AssertionResult cover_minimum(const sop_cover& on, const sop_cover& dc, minimized* m,
                                         const minimize_options& options = {})
{
    problem why;
    if (minimize_cover(on, dc, m, &why, options))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.what;
}

sop_cost cost_of(const sop_cover& f)
{
    return {static_cast<int>(f.size()), sop_literals(f)};
}

std::string shown(const sop_cost& c)
{
    return std::to_string(c.products) + " products, " + std::to_string(c.literals) + " literals";
}

// A product over variables 0 to n - 1, each named with probability `named`.
sop_cube random_cube(int n, std::mt19937_64& rng, double named)
{
    std::uniform_real_distribution<double> chance(0, 1);
    sop_cube c;
    for (int v = 0; v < n; ++v)
        if (chance(rng) < named)
            (rng() & 1 ? c.ones : c.zeros) |= uint64_t{1} << v;
    return c;
}

sop_cover random_cover(int n, int terms, std::mt19937_64& rng, double named)
{
    sop_cover f;
    for (int i = 0; i < terms; ++i)
        f.push_back(random_cube(n, rng, named));
    return f;
}

// Each state 1, 0 or free at random.
function_table random_table(int n, std::mt19937_64& rng, int dc_percent)
{
    function_table t = table_of_zeros(n);
    for (uint64_t s = 0; s < (uint64_t{1} << n); ++s) {
        int roll = static_cast<int>(rng() % 100);
        if (roll < dc_percent)
            set_table_bit(&t.dc, s, true);
        else
            set_table_bit(&t.on, s, roll % 2 == 0);
    }
    return t;
}

// The function of a random sum of products, with a few states free.
function_table random_sum_table(int n, int terms, std::mt19937_64& rng, int dc_percent)
{
    function_table t = table_of_cover(n, random_cover(n, terms, rng, 0.5), {});
    for (uint64_t s = 0; s < (uint64_t{1} << n); ++s)
        if (static_cast<int>(rng() % 100) < dc_percent)
            set_table_bit(&t.dc, s, true);
    return t;
}

// The minimum of f (or of its complement), checked against the oracle.
void expect_exact(const function_table& f, bool complement, const std::string& what)
{
    minimize_options options;
    options.complement = complement;
    minimized m;
    ASSERT_TRUE(table_minimum(f, &m, options)) << what;
    EXPECT_TRUE(m.minimum) << what;
    EXPECT_TRUE(equal_by_states(f, m.terms, complement)) << what;
    sop_cost want = brute_force_minimum(f, complement);
    EXPECT_EQ(want, cost_of(m.terms)) << what << ": wanted " << shown(want) << ", got " << shown(cost_of(m.terms));
}

TEST(MinimizeExact, EveryFunctionOfThreeInputsWithDontCares)
{
    // Each of the 8 states 1, 0 or free: 3^8 functions, and their complements.
    for (int code = 0; code < 6561; ++code) {
        function_table f = table_of_zeros(3);
        for (int s = 0, rest = code; s < 8; ++s, rest /= 3) {
            if (rest % 3 == 1)
                set_table_bit(&f.on, s, true);
            if (rest % 3 == 2)
                set_table_bit(&f.dc, s, true);
        }
        expect_exact(f, false, "function " + std::to_string(code));
        expect_exact(f, true, "complement of " + std::to_string(code));
        if (HasFailure())
            return;
    }
}

TEST(MinimizeExact, RandomFunctionsOfFourToEightInputs)
{
    std::mt19937_64 rng(29);
    for (int round = 0; round < 300; ++round) {
        function_table f = random_table(4, rng, round % 3 == 0 ? 25 : 0);
        expect_exact(f, round % 2 == 1, "4 inputs, round " + std::to_string(round));
    }
    for (int n = 5; n <= 8; ++n)
        for (int round = 0; round < 40; ++round) {
            function_table f = random_sum_table(n, 2 + round % 4, rng, round % 2 == 0 ? 10 : 0);
            expect_exact(f, round % 3 == 0, std::to_string(n) + " inputs, round " + std::to_string(round));
        }
    for (int round = 0; round < 20; ++round) {
        function_table f = random_table(5, rng, 20);
        expect_exact(f, false, "dense 5 inputs, round " + std::to_string(round));
    }
}

TEST(MinimizeExact, HeuristicNeverBeatsTheMinimumUpToTwelveInputs)
{
    std::mt19937_64 rng(30);
    minimize_options heuristic;
    heuristic.exact_variables = 0;
    for (int n = 6; n <= 12; ++n)
        for (int round = 0; round < 8; ++round) {
            // Dense random tables of 9 and 10 inputs need a hundred products
            // and more, beyond what the exact search settles in its budget.
            function_table f = round % 2 && n <= 8 ? random_table(n, rng, 10) : random_sum_table(n, 4 + round, rng, 5);
            minimized exact, guess;
            ASSERT_TRUE(table_minimum(f, &exact)) << n << " inputs, round " << round;
            ASSERT_TRUE(table_minimum(f, &guess, heuristic)) << n << " inputs, round " << round;
            // Designs of few products have few primes: settled at any width.
            if (!(round % 2 && n <= 8)) {
                EXPECT_TRUE(exact.minimum) << n << " inputs, round " << round;
            }
            EXPECT_TRUE(equal_by_states(f, exact.terms, false));
            EXPECT_FALSE(guess.minimum);
            if (exact.minimum) {
                EXPECT_LE(exact.terms.size(), guess.terms.size()) << n << " inputs, round " << round;
            }
        }
}

// The seven segments of a display driven by a BCD digit (variable 3 the
// most significant bit); the codes 10 to 15 never occur.
function_table segment_table(const char* lit_digits)
{
    function_table f = table_of_zeros(4);
    for (const char* d = lit_digits; *d; ++d)
        set_table_bit(&f.on, *d - '0', true);
    for (int s = 10; s < 16; ++s)
        set_table_bit(&f.dc, s, true);
    return f;
}

TEST(MinimizeDontCares, SevenSegmentDecoder)
{
    // Segment e lights for 0, 2, 6 and 8: with the unused codes free it is
    // B'D' + CD' (D variable 0, C 1, B 2), without them it needs more.
    function_table e = segment_table("0268");
    minimized m;
    ASSERT_TRUE(table_minimum(e, &m));
    EXPECT_TRUE(m.minimum);
    sop_cover want = {{0b0010, 0b0001}, {0, 0b0101}};
    EXPECT_EQ(want, m.terms);
    function_table strict = e;
    strict.dc = {0};
    minimized without;
    ASSERT_TRUE(table_minimum(strict, &without));
    EXPECT_GT(sop_literals(without.terms), sop_literals(m.terms));

    const char* segments[] = {"02356789", "01234789", "013456789", "0235689", "0268", "045689", "2345689"};
    for (const char* lit : segments) {
        expect_exact(segment_table(lit), false, lit);
        expect_exact(segment_table(lit), true, lit);
    }
}

TEST(MinimizeConstants, TablesAndCovers)
{
    const sop_cover nothing, everywhere = {sop_cube{}};
    struct table_case {
        const char* name;
        int variables;
        uint64_t on, dc;
        bool complement;
        sop_cover want;
    } cases[] = {
        {"zero", 4, 0, 0, false, nothing},
        {"one", 4, 0xFFFF, 0, false, everywhere},
        {"all free", 4, 0, 0xFFFF, false, nothing},
        {"all free, complemented", 4, 0, 0xFFFF, true, nothing},
        {"zero, complemented", 4, 0, 0, true, everywhere},
        {"one, complemented", 4, 0xFFFF, 0, true, nothing},
        {"one but free states", 3, 0x0F, 0xF0, false, everywhere},
        {"no variables, 0", 0, 0, 0, false, nothing},
        {"no variables, 1", 0, 1, 0, false, everywhere},
        {"no variables, 1, complemented", 0, 1, 0, true, nothing},
    };
    for (const table_case& c : cases) {
        function_table f = table_of_zeros(c.variables);
        f.on[0] = c.on;
        f.dc[0] = c.dc;
        minimize_options options;
        options.complement = c.complement;
        minimized m;
        EXPECT_TRUE(table_minimum(f, &m, options)) << c.name;
        EXPECT_TRUE(m.minimum) << c.name;
        EXPECT_EQ(c.want, m.terms) << c.name;
    }
    // A large table of a constant takes no time and gives the constant.
    function_table big = table_of_zeros(22);
    std::fill(big.on.begin(), big.on.end(), ~uint64_t{0});
    minimized m;
    EXPECT_TRUE(table_minimum(big, &m));
    EXPECT_TRUE(m.minimum);
    EXPECT_EQ(everywhere, m.terms);

    struct cover_case {
        const char* name;
        sop_cover on, dc;
        bool complement;
        sop_cover want;
    } covers[] = {
        {"empty", {}, {}, false, nothing},
        {"empty, complemented", {}, {}, true, everywhere},
        {"x + x'", {{1u << 9, 0}, {0, 1u << 9}}, {}, false, everywhere},
        {"x + x', complemented", {{1u << 9, 0}, {0, 1u << 9}}, {}, true, nothing},
        {"void cubes only", {{1, 1}, {6, 6}}, {}, false, nothing},
        {"free wherever it is not 1", {{1, 0}}, {{0, 1}}, false, everywhere},
    };
    for (const cover_case& c : covers) {
        minimize_options options;
        options.complement = c.complement;
        minimized m;
        EXPECT_TRUE(cover_minimum(c.on, c.dc, &m, options)) << c.name;
        EXPECT_TRUE(m.minimum) << c.name;
        EXPECT_EQ(c.want, m.terms) << c.name;
    }
}

// Checks, state by state over f's table, that each term is a prime (no
// literal can go) and that each covers a state no other term covers.
void expect_irredundant_primes(const function_table& f, const sop_cover& terms, bool complement,
                               const std::string& what)
{
    const uint64_t states = uint64_t{1} << f.variables;
    auto must = [&](uint64_t s) { return !table_bit(f.dc, s) && table_bit(f.on, s) != complement; };
    auto may = [&](uint64_t s) { return table_bit(f.dc, s) || table_bit(f.on, s) != complement; };
    std::vector<uint8_t> count(states, 0);
    for (const sop_cube& t : terms)
        for (uint64_t s = 0; s < states; ++s)
            if (sop_holds(t, s) && count[s] < 2)
                ++count[s];
    for (const sop_cube& t : terms) {
        bool own = false;
        for (uint64_t s = 0; s < states && !own; ++s)
            own = sop_holds(t, s) && must(s) && count[s] == 1;
        EXPECT_TRUE(own) << what << ": a term covers nothing of its own";
        for (int v = 0; v < f.variables; ++v) {
            uint64_t bit = uint64_t{1} << v;
            if (!((t.ones | t.zeros) & bit))
                continue;
            sop_cube raised{t.ones & ~bit, t.zeros & ~bit};
            bool leaves = false;
            for (uint64_t s = 0; s < states && !leaves; ++s)
                leaves = sop_holds(raised, s) && !may(s);
            EXPECT_TRUE(leaves) << what << ": a term is not a prime, variable " << v << " can go";
        }
    }
}

TEST(MinimizeHeuristic, IrredundantPrimesOnLargeRandomFunctions)
{
    std::mt19937_64 rng(31);
    for (int round = 0; round < 24; ++round) {
        int n = 11 + round % 6;
        int terms = 6 + round;
        sop_cover made = random_cover(n, terms, rng, 0.45);
        sop_cover dont_care = round % 3 == 0 ? random_cover(n, 3, rng, 0.6) : sop_cover{};
        function_table f = table_of_cover(n, made, dont_care);
        bool complement = round % 4 == 1;
        minimize_options options;
        options.complement = complement;
        // Half of them given as covers, and so proven by cube algebra.
        minimized m;
        std::string what = std::to_string(n) + " inputs, round " + std::to_string(round);
        ASSERT_TRUE(round % 2 ? cover_minimum(made, dont_care, &m, options) : table_minimum(f, &m, options)) << what;
        EXPECT_TRUE(equal_by_states(f, m.terms, complement)) << what;
        expect_irredundant_primes(f, m.terms, complement, what);
        if (!complement) {
            EXPECT_LE(m.terms.size(), made.size()) << what;
        }
        if (HasFailure())
            return;
    }
}

TEST(MinimizeHeuristic, TwentyInputFunction)
{
    std::mt19937_64 rng(20);
    sop_cover made = random_cover(20, 30, rng, 0.4);
    function_table f = table_of_cover(20, made, {});
    minimized m;
    ASSERT_TRUE(table_minimum(f, &m));
    EXPECT_FALSE(m.minimum);
    EXPECT_TRUE(equal_by_states(f, m.terms, false));
    EXPECT_LE(m.terms.size(), made.size());
    expect_irredundant_primes(f, m.terms, false, "20 inputs");
}

TEST(MinimizeHeuristic, TableOfNoiseInSeconds)
{
    // A table of random bits over 16 inputs needs thousands of products;
    // the rounds over them would take hours, and its first cover comes back
    // at once, equal to the table and irredundant.
    std::mt19937_64 rng(34);
    const int n = 16;
    function_table f = random_table(n, rng, 0);
    minimized m;
    ASSERT_TRUE(table_minimum(f, &m));
    EXPECT_GT(m.terms.size(), 4096u);
    // How many terms hold in each state, from each term's own states.
    std::vector<int> count(size_t{1} << n, 0);
    const uint64_t all = (uint64_t{1} << n) - 1;
    auto each_state = [&](const sop_cube& t, auto visit) {
        uint64_t open = all & ~(t.ones | t.zeros), part = 0;
        do {
            visit(t.ones | part);
            part = (part - open) & open;
        } while (part != 0);
    };
    for (const sop_cube& t : m.terms)
        each_state(t, [&](uint64_t s) { ++count[s]; });
    for (uint64_t s = 0; s <= all; ++s)
        ASSERT_EQ(table_bit(f.on, s), count[s] > 0) << "state " << s;
    for (const sop_cube& t : m.terms) {
        bool own = false;
        each_state(t, [&](uint64_t s) { own = own || count[s] == 1; });
        ASSERT_TRUE(own) << "a term covers nothing of its own";
    }
}

TEST(MinimizeCover, SparseVariablesAndComplementOfAWideSum)
{
    // Variables 3, 17, 40 and 63 only: the terms name them and no others,
    // and cost what the minimum of the same function on a table costs.
    const int where[] = {3, 17, 40, 63};
    std::mt19937_64 rng(32);
    auto spread = [&](const sop_cube& c) {
        sop_cube wide;
        for (int v = 0; v < 4; ++v) {
            if (c.ones & (1u << v))
                wide.ones |= uint64_t{1} << where[v];
            if (c.zeros & (1u << v))
                wide.zeros |= uint64_t{1} << where[v];
        }
        return wide;
    };
    for (int round = 0; round < 30; ++round) {
        sop_cover on = random_cover(4, 1 + round % 5, rng, 0.6);
        sop_cover dc = random_cover(4, round % 2, rng, 0.7);
        bool complement = round % 3 == 0;
        sop_cover wide_on, wide_dc;
        for (const sop_cube& c : on)
            wide_on.push_back(spread(c));
        for (const sop_cube& c : dc)
            wide_dc.push_back(spread(c));
        minimize_options options;
        options.complement = complement;
        minimized m;
        ASSERT_TRUE(cover_minimum(wide_on, wide_dc, &m, options)) << round;
        EXPECT_TRUE(m.minimum) << round;
        function_table t = table_of_cover(4, on, dc);
        EXPECT_EQ(brute_force_minimum(t, complement), cost_of(m.terms)) << round;
        uint64_t allowed = (uint64_t{1} << 3) | (uint64_t{1} << 17) | (uint64_t{1} << 40) | (uint64_t{1} << 63);
        EXPECT_EQ(0u, sop_support(m.terms) & ~allowed) << round;
    }

    // The complement of a sum over all 22 inputs of a wide array, as an
    // inverting output needs it.
    sop_cover sum = random_cover(22, 12, rng, 0.3);
    minimize_options inverted;
    inverted.complement = true;
    minimized m;
    ASSERT_TRUE(cover_minimum(sum, {}, &m, inverted));
    function_table t = table_of_cover(22, sum, {});
    EXPECT_TRUE(equal_by_states(t, m.terms, true));
}

TEST(MinimizeExact, WideTableOfAFewInputs)
{
    // A table of 21 inputs whose function reads only five of them, as an
    // output read out of a chip like a ROM may: it is minimized exactly as
    // a function of those five, and its terms name them.
    const int reads[] = {0, 4, 9, 15, 20};
    std::mt19937_64 rng(33);
    for (int round = 0; round < 6; ++round) {
        function_table small = random_table(5, rng, round % 2 ? 15 : 0);
        function_table wide = table_of_zeros(21);
        for (uint64_t s = 0; s < (uint64_t{1} << 21); ++s) {
            uint64_t inner = 0;
            for (int k = 0; k < 5; ++k)
                inner |= ((s >> reads[k]) & 1) << k;
            set_table_bit(&wide.on, s, table_bit(small.on, inner));
            set_table_bit(&wide.dc, s, table_bit(small.dc, inner));
        }
        minimized m;
        ASSERT_TRUE(table_minimum(wide, &m)) << round;
        EXPECT_TRUE(m.minimum) << round;
        EXPECT_EQ(brute_force_minimum(small, false), cost_of(m.terms)) << round;
        uint64_t allowed = 0;
        for (int v : reads)
            allowed |= uint64_t{1} << v;
        EXPECT_EQ(0u, sop_support(m.terms) & ~allowed) << round;
    }
}

TEST(MinimizeExact, BudgetSpentKeepsAProvenCover)
{
    // x0'x1 + x1'x2 + x0x2' and its twin: six primes, none essential, so
    // the search must branch, and with no budget it stops at once.
    function_table f = table_of_zeros(3);
    for (int s : {0, 1, 2, 5, 6, 7})
        set_table_bit(&f.on, s, true);
    minimize_options options;
    options.exact_budget = 0;
    minimized m;
    ASSERT_TRUE(table_minimum(f, &m, options));
    EXPECT_FALSE(m.minimum);
    EXPECT_TRUE(equal_by_states(f, m.terms, false));
    minimized full;
    ASSERT_TRUE(table_minimum(f, &full));
    EXPECT_TRUE(full.minimum);
    EXPECT_EQ(3u, full.terms.size());
}

TEST(MinimizeInput, RefusedWithAReason)
{
    function_table short_planes = table_of_zeros(8);
    short_planes.on.pop_back();
    function_table stray_bits = table_of_zeros(3);
    stray_bits.on[0] = 0x100;
    function_table too_wide;
    too_wide.variables = 25;
    for (const function_table& f : {short_planes, stray_bits, too_wide}) {
        minimized m;
        problem why;
        EXPECT_FALSE(minimize_table(f, &m, &why));
        EXPECT_TRUE(m.terms.empty());
        EXPECT_EQ("the table is not a table of 0 to 24 variables", why.what);
    }
    sop_cover wide;
    for (int v = 0; v < 25; ++v)
        wide.push_back({uint64_t{1} << (2 * v), 0});
    minimized m;
    problem why;
    EXPECT_FALSE(minimize_cover(wide, {}, &m, &why));
    EXPECT_TRUE(m.terms.empty());
    EXPECT_EQ("the function names 25 variables, more than the 24 that can be minimized", why.what);
}

}  // namespace

}  // namespace fusekit::minimize
