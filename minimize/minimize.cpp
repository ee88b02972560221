// The entry points: the function is brought to a table over the variables it
// depends on (a cover is painted over its support), minimized there, its
// terms mapped back to the caller's variables and proven.
#include "minimize/minimize.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "minimize/exact_cover.h"
#include "minimize/result_proof.h"
#include "minimize/table_heuristic.h"
#include "minimize/table_primes.h"

namespace fusekit::minimize {

namespace {

int64_t cost_of(const sop_cover& f)
{
    int64_t total = 0;
    for (const sop_cube& c : f)
        total += cover_cost(c);
    return total;
}

// The care and upper planes of a table over its own n variables, unpadded.
struct planes {
    int variables;
    state_plane care_on;
    state_plane upper;
};

planes planes_of(const function_table& f, bool complement)
{
    uint64_t used = f.variables >= 6 ? ~uint64_t{0} : (uint64_t{1} << (uint64_t{1} << f.variables)) - 1;
    planes p{f.variables, state_plane(f.on.size()), state_plane(f.on.size())};
    for (size_t w = 0; w < f.on.size(); ++w) {
        uint64_t value = complement ? ~f.on[w] & used : f.on[w];
        p.care_on[w] = value & ~f.dc[w];
        p.upper[w] = (value | f.dc[w]) & used;
    }
    return p;
}

// Whether neither plane changes with variable v.
bool independent_of(const planes& p, int v)
{
    for (size_t w = 0; w < p.care_on.size(); ++w) {
        if (v >= 6) {
            size_t stride = size_t{1} << (v - 6);
            if (!(w & stride) && (p.care_on[w] != p.care_on[w + stride] || p.upper[w] != p.upper[w + stride]))
                return false;
            continue;
        }
        // Each state with v at 0 against the one with v at 1, a word at a time.
        unsigned shift = 1u << v;
        uint64_t low = ~variable_in_word[v];
        if ((p.care_on[w] & low) != ((p.care_on[w] >> shift) & low) ||
            (p.upper[w] & low) != ((p.upper[w] >> shift) & low))
            return false;
    }
    return true;
}

// The problem over the variables of `kept` alone, numbered from 0 in their
// order, as a table of at least six variables: a smaller function repeats
// over the variables it lacks.
table_problem project(planes p, uint64_t kept)
{
    int k = __builtin_popcountll(kept);
    int wide = std::max(k, 6);
    table_problem q;
    q.variables = wide;
    uint64_t all = (uint64_t{1} << p.variables) - 1;
    if (kept == all && p.variables >= 6) {
        q.care_on = std::move(p.care_on);
        q.upper = std::move(p.upper);
        return q;
    }
    size_t words = size_t{1} << (wide - 6);
    q.care_on.assign(words, 0);
    q.upper.assign(words, 0);
    uint64_t small_states = uint64_t{1} << k;
    for (uint64_t s = 0; s < (uint64_t{1} << wide); ++s) {
        uint64_t from = spread_bits(s & (small_states - 1), kept);
        if (table_bit(p.care_on, from))
            q.care_on[s >> 6] |= uint64_t{1} << (s & 63);
        if (table_bit(p.upper, from))
            q.upper[s >> 6] |= uint64_t{1} << (s & 63);
    }
    return q;
}

struct core_result {
    sop_cover terms;
    bool minimum = false;
};

// The exact minimum over the `used` low variables of p, with the heuristic's
// cover as the bound to beat.
core_result exact_minimum(const table_problem& p, int used, const sop_cover& primes,
                          const minimize_options& options)
{
    core_result result;
    result.terms = heuristic_cover(p);
    uint64_t states = uint64_t{1} << used;
    std::vector<int> row_of(states, -1);
    cover_problem problem;
    for (uint64_t s = 0; s < states; ++s)
        if (table_bit(p.care_on, s))
            row_of[s] = problem.rows++;
    uint64_t all = states - 1;
    for (const sop_cube& prime : primes) {
        std::vector<int> rows;
        uint64_t free = all & ~(prime.ones | prime.zeros), part = 0;
        do {
            int r = row_of[prime.ones | part];
            if (r >= 0)
                rows.push_back(r);
            part = (part - free) & free;
        } while (part != 0);
        problem.column_rows.push_back(std::move(rows));
        problem.cost.push_back(cover_cost(prime));
    }
    cover_choice choice = cheapest_cover(problem, cost_of(result.terms), options.exact_budget);
    if (choice.found) {
        result.terms.clear();
        for (int c : choice.columns)
            result.terms.push_back(primes[c]);
    }
    result.minimum = choice.complete;
    return result;
}

// Up to this many variables the exact search is always tried.
constexpr int ALWAYS_EXACT_VARIABLES = 10;
// Past them the exact search is tried only on functions with at
// most this many primes: a dense function of 11 or 12 has thousands, and
// its covering problem would take more time and memory than it can save.
constexpr size_t MOST_WIDE_PRIMES = 2048;
// And with this share of the budget: what such a function gains from the
// search where it does not settle is a product or two.
constexpr uint64_t WIDE_BUDGET_SHARE = 8;

// Minimizes the function of the planes; the terms name the planes' variables.
core_result minimize_planes(planes p, const minimize_options& options)
{
    uint64_t kept = 0;
    for (int v = 0; v < p.variables; ++v)
        if (!independent_of(p, v))
            kept |= uint64_t{1} << v;
    table_problem q = project(std::move(p), kept);
    int used = __builtin_popcountll(kept);
    int exact_limit = std::min(options.exact_variables, exact_variables_limit);
    core_result result;
    sop_cover primes;
    size_t most_primes = used <= ALWAYS_EXACT_VARIABLES ? SIZE_MAX : MOST_WIDE_PRIMES;
    if (used <= exact_limit && table_primes(q, used, most_primes, &primes)) {
        minimize_options within = options;
        if (used > ALWAYS_EXACT_VARIABLES)
            within.exact_budget /= WIDE_BUDGET_SHARE;
        result = exact_minimum(q, used, primes, within);
    } else {
        result.terms = heuristic_cover(q);
    }
    for (sop_cube& c : result.terms)
        c = {spread_bits(c.ones, kept), spread_bits(c.zeros, kept)};
    std::sort(result.terms.begin(), result.terms.end(), sop_cube_before);
    return result;
}

std::string count_text(uint64_t n)
{
    return std::to_string(n);
}

}  // namespace

bool minimize_table(const function_table& f, minimized* out, problem* error, const minimize_options& options)
{
    if (!table_is_well_formed(f))
        return failed(error, "the table is not a table of 0 to " + count_text(table_max_variables) + " variables");
    core_result core = minimize_planes(planes_of(f, options.complement), options);
    uint64_t wrong = 0;
    if (!terms_match_table(f, core.terms, options.complement, &wrong))
        return failed(error, "the minimized sum differs from the table in state " + count_text(wrong));
    out->minimum = core.minimum;
    out->terms = std::move(core.terms);
    return true;
}

bool minimize_cover(const sop_cover& on, const sop_cover& dc, minimized* out, problem* error,
                    const minimize_options& options)
{
    sop_cover live_on, live_dc;
    for (const sop_cube& c : on)
        if (!sop_is_void(c))
            live_on.push_back(c);
    for (const sop_cube& c : dc)
        if (!sop_is_void(c))
            live_dc.push_back(c);
    uint64_t support = sop_support(live_on) | sop_support(live_dc);
    int n = __builtin_popcountll(support);
    if (n > table_max_variables)
        return failed(error, "the function names " + count_text(n) + " variables, more than the " +
                                 count_text(table_max_variables) + " that can be minimized");
    auto compact = [support](sop_cover f) {
        for (sop_cube& c : f)
            c = {gather_bits(c.ones, support), gather_bits(c.zeros, support)};
        return f;
    };
    function_table table = table_of_cover(n, compact(live_on), compact(live_dc));
    core_result core = minimize_planes(planes_of(table, options.complement), options);
    for (sop_cube& c : core.terms)
        c = {spread_bits(c.ones, support), spread_bits(c.zeros, support)};
    std::sort(core.terms.begin(), core.terms.end(), sop_cube_before);
    if (!terms_match_cover(live_on, live_dc, core.terms, options.complement))
        return failed(error, "the minimized sum differs from the function it was made from");
    out->minimum = core.minimum;
    out->terms = std::move(core.terms);
    return true;
}

}  // namespace fusekit::minimize
