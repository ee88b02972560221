// Expand, irredundant and reduce over a table's bit planes. A cube's states
// are walked word by word; what the other cubes cover of a word is gathered
// from the cubes that meet it, so no plane is built for a cube.
#include "minimize/table_heuristic.h"

#include "minimize/exact_cover.h"
#include "minimize/isop.h"

#include <algorithm>
#include <numeric>

namespace fusekit::minimize {

namespace {

// A cube as the walk over words tests it: its mask within a word, and its
// literals on the variables of the word's index.
struct word_cube {
    uint64_t mask;
    uint64_t high_ones;
    uint64_t high_zeros;
};

word_cube word_form(const sop_cube& c)
{
    return {cube_word_mask(c), c.ones >> 6, c.zeros >> 6};
}

bool in_word(const word_cube& c, size_t w)
{
    uint64_t index = w;
    return (index & c.high_ones) == c.high_ones && (index & c.high_zeros) == 0;
}

// The states of cube `which` that must be covered and that no other live
// cube covers, word by word: visit(word, states) until it returns false.
// The cube's words are gathered into a buffer first, in the order the walk
// over them takes (the k-th word at place k), and each other cube clears its
// states in the words it shares with it, so the work is that of the words
// the cubes share, not of every word times every cube.
template <typename Visit>
bool walk_private(const table_problem& p, const sop_cover& f, const std::vector<char>& live, size_t which,
                  Visit visit)
{
    const sop_cube& c = f[which];
    if (sop_is_void(c))
        return true;
    const uint64_t high = (uint64_t{1} << (p.variables - 6)) - 1;
    const uint64_t free = ~((c.ones | c.zeros) >> 6) & high;
    std::vector<uint64_t> need;
    need.reserve(size_t{1} << __builtin_popcountll(free));
    size_t left = 0;  // the words of need not yet 0
    for_each_cube_word(c, p.variables, [&](size_t w, uint64_t mask) {
        need.push_back(p.care_on[w] & mask);
        left += need.back() != 0;
        return true;
    });
    if (left == 0)
        return true;
    const uint64_t mask_c = cube_word_mask(c);
    for (size_t j = 0; j < f.size(); ++j) {
        const sop_cube& d = f[j];
        if (j == which || !live[j] || !sop_meet(d, c))
            continue;
        uint64_t clear = cube_word_mask(d) & mask_c;
        uint64_t fixed = gather_bits((d.ones >> 6) & free, free);
        uint64_t open = gather_bits(free & ~((d.ones | d.zeros) >> 6), free);
        uint64_t part = 0;
        do {
            uint64_t& word = need[fixed | part];
            if (word != 0 && (word &= ~clear) == 0)
                --left;
            part = (part - open) & open;
        } while (part != 0);
        // Once the others cover every state, the rest need not be asked.
        if (left == 0)
            return true;
    }
    size_t k = 0;
    return for_each_cube_word(c, p.variables, [&](size_t w, uint64_t) {
        uint64_t states = need[k++];
        return states == 0 || visit(w, states);
    });
}

// The smallest cube holding the states of cube `which` that must be covered
// and that no other live cube covers; a void cube when there are none.
sop_cube private_supercube(const table_problem& p, const sop_cover& f, const std::vector<char>& live, size_t which)
{
    seen_values seen{(uint64_t{1} << p.variables) - 1};
    walk_private(p, f, live, which, [&](size_t w, uint64_t states) {
        note_states(&seen, w, states);
        return true;
    });
    return cube_of_seen(seen);
}

std::vector<size_t> by_literals(const sop_cover& f, bool fewest_first)
{
    std::vector<size_t> order(f.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int la = sop_literals(f[a]), lb = sop_literals(f[b]);
        return fewest_first ? la < lb : la > lb;
    });
    return order;
}

// Past this many cubes in the first cover the rounds are not run.
constexpr size_t MOST_ROUND_CUBES = 4096;

// The steps the choice among redundant cubes may take.
constexpr uint64_t CHOICE_BUDGET = 200000;

void keep_live(sop_cover* f, const std::vector<char>& live)
{
    sop_cover kept;
    for (size_t i = 0; i < f->size(); ++i)
        if (live[i])
            kept.push_back((*f)[i]);
    *f = std::move(kept);
}

}  // namespace

void expand_cover(const table_problem& p, sop_cover* f)
{
    const int n = p.variables;
    std::vector<char> live(f->size(), 1);
    std::vector<std::vector<size_t>> by_loss(65);
    for (size_t i : by_literals(*f, true)) {
        if (!live[i])
            continue;
        sop_cube c = (*f)[i];
        // The literals that can go one at a time. A larger cube that drops
        // another literal too lies outside the upper plane already, so no
        // supercube that drops one of the others needs a look.
        uint64_t may_go = 0;
        for (uint64_t b = c.ones | c.zeros; b; b &= b - 1) {
            uint64_t bit = b & (~b + 1);
            if (cube_inside(p.upper, n, {c.ones & ~bit, c.zeros & ~bit}))
                may_go |= bit;
        }
        // First take in the other cubes, the nearest first: a supercube that
        // stays within the upper plane covers them both.
        for (auto& bucket : by_loss)
            bucket.clear();
        for (size_t j = 0; j < f->size(); ++j) {
            if (j == i || !live[j])
                continue;
            sop_cube grown = supercube_of(c, (*f)[j]);
            uint64_t lost = (c.ones | c.zeros) & ~(grown.ones | grown.zeros);
            if ((lost & ~may_go) == 0)
                by_loss[__builtin_popcountll(lost)].push_back(j);
        }
        for (const auto& bucket : by_loss)
            for (size_t j : bucket) {
                sop_cube grown = supercube_of(c, (*f)[j]);
                uint64_t lost = (c.ones | c.zeros) & ~(grown.ones | grown.zeros);
                if (lost != 0 && (lost & ~may_go) == 0 && cube_inside(p.upper, n, grown))
                    c = grown;
            }
        // Then drop each literal left that the upper plane allows dropping.
        for (uint64_t b = (c.ones | c.zeros) & may_go; b; b &= b - 1) {
            uint64_t bit = b & (~b + 1);
            sop_cube raised{c.ones & ~bit, c.zeros & ~bit};
            if (cube_inside(p.upper, n, raised))
                c = raised;
        }
        (*f)[i] = c;
        for (size_t j = 0; j < f->size(); ++j)
            if (j != i && live[j] && sop_contains(c, (*f)[j]))
                live[j] = 0;
    }
    keep_live(f, live);
}

namespace {

// The cubes dropped one at a time while they are redundant, the smallest
// first: they are the likeliest to lie within the others, and the cheapest
// to lose.
void drop_redundant_in_turn(const table_problem& p, sop_cover* f)
{
    std::vector<char> live(f->size(), 1);
    for (size_t i : by_literals(*f, false)) {
        bool needed = !walk_private(p, *f, live, i, [](size_t, uint64_t) { return false; });
        if (!needed)
            live[i] = 0;
    }
    keep_live(f, live);
}

// More states than this left to the redundant cubes, or more distinct sets
// of cubes over them, and the choice among them is made one cube at a time
// instead.
constexpr size_t MOST_CHOICE_STATES = 1 << 18;
constexpr size_t MOST_CHOICE_ROWS = 4096;
constexpr size_t MOST_CHOICE_CUBES = 1024;

void sort_unique(std::vector<std::vector<int>>* rows)
{
    std::sort(rows->begin(), rows->end());
    rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
}

}  // namespace

void irredundant_subset(const table_problem& p, sop_cover* f)
{
    // The cubes that cover a state no other does stay. Among the others the
    // fewest (then smallest) that cover what the first leave are chosen as a
    // covering problem whose rows are the distinct sets of cubes that cover
    // a state.
    const size_t count = f->size();
    std::vector<char> essential(count, 0);
    std::vector<size_t> rest;
    // The states covered once and those covered more often, in one pass
    // over the cubes: a cube is essential where it holds a state of the
    // first kind that must be covered.
    state_plane once(p.care_on.size(), 0), more(p.care_on.size(), 0);
    for (const sop_cube& c : *f)
        for_each_cube_word(c, p.variables, [&](size_t w, uint64_t mask) {
            more[w] |= once[w] & mask;
            once[w] |= mask;
            return true;
        });
    for (size_t i = 0; i < count; ++i) {
        essential[i] = !for_each_cube_word((*f)[i], p.variables, [&](size_t w, uint64_t mask) {
            return (mask & p.care_on[w] & once[w] & ~more[w]) == 0;
        });
        if (!essential[i])
            rest.push_back(i);
    }
    state_plane().swap(once);
    state_plane().swap(more);
    if (rest.empty())
        return;
    // The search goes a level deeper for each cube it takes: past this many
    // the choice is made one cube at a time.
    if (rest.size() > MOST_CHOICE_CUBES) {
        drop_redundant_in_turn(p, f);
        return;
    }
    std::vector<std::vector<int>> signatures;
    size_t states = 0;
    bool too_many = false;
    for (size_t k = 0; k < rest.size() && !too_many; ++k) {
        std::vector<size_t> meeting;
        for (size_t m = 0; m < rest.size(); ++m)
            if (sop_meet((*f)[rest[m]], (*f)[rest[k]]))
                meeting.push_back(m);
        std::vector<word_cube> forms;
        for (size_t m : meeting)
            forms.push_back(word_form((*f)[rest[m]]));
        if (meeting.size() > 64) {
            // Sets of cubes state by state, as lists.
            walk_private(p, *f, essential, rest[k], [&](size_t w, uint64_t need) {
                for (uint64_t b = need; b; b &= b - 1) {
                    int bit = __builtin_ctzll(b);
                    std::vector<int> covering;
                    for (size_t x = 0; x < meeting.size(); ++x)
                        if (in_word(forms[x], w) && ((forms[x].mask >> bit) & 1))
                            covering.push_back(static_cast<int>(meeting[x]));
                    signatures.push_back(std::move(covering));
                    if (signatures.size() > 2 * MOST_CHOICE_ROWS)
                        sort_unique(&signatures);
                    if (++states > MOST_CHOICE_STATES || signatures.size() > 2 * MOST_CHOICE_ROWS) {
                        too_many = true;
                        return false;
                    }
                }
                return true;
            });
            continue;
        }
        // Up to 64 cubes meet this one: a state's set of them is a bit set,
        // built a word at a time from each cube's mask.
        std::vector<uint64_t> sets;
        walk_private(p, *f, essential, rest[k], [&](size_t w, uint64_t need) {
            uint64_t of_state[64];
            for (uint64_t b = need; b; b &= b - 1)
                of_state[__builtin_ctzll(b)] = 0;
            for (size_t x = 0; x < meeting.size(); ++x)
                if (in_word(forms[x], w))
                    for (uint64_t b = forms[x].mask & need; b; b &= b - 1)
                        of_state[__builtin_ctzll(b)] |= uint64_t{1} << x;
            for (uint64_t b = need; b; b &= b - 1)
                sets.push_back(of_state[__builtin_ctzll(b)]);
            states += __builtin_popcountll(need);
            if (sets.size() > 4 * MOST_CHOICE_ROWS) {
                std::sort(sets.begin(), sets.end());
                sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
            }
            if (states > MOST_CHOICE_STATES || sets.size() > 2 * MOST_CHOICE_ROWS) {
                too_many = true;
                return false;
            }
            return true;
        });
        std::sort(sets.begin(), sets.end());
        sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
        for (uint64_t set : sets) {
            std::vector<int> covering;
            for (uint64_t b = set; b; b &= b - 1)
                covering.push_back(static_cast<int>(meeting[__builtin_ctzll(b)]));
            signatures.push_back(std::move(covering));
        }
        if (signatures.size() > 2 * MOST_CHOICE_ROWS) {
            sort_unique(&signatures);
            too_many = signatures.size() > MOST_CHOICE_ROWS;
        }
    }
    if (too_many) {
        drop_redundant_in_turn(p, f);
        return;
    }
    sort_unique(&signatures);
    if (signatures.size() > MOST_CHOICE_ROWS) {
        drop_redundant_in_turn(p, f);
        return;
    }
    cover_problem problem;
    problem.rows = static_cast<int>(signatures.size());
    problem.column_rows.resize(rest.size());
    int64_t all_cost = 1;
    for (size_t k = 0; k < rest.size(); ++k) {
        problem.cost.push_back(cover_cost((*f)[rest[k]]));
        all_cost += problem.cost.back();
    }
    for (int r = 0; r < problem.rows; ++r)
        for (int k : signatures[r])
            problem.column_rows[k].push_back(r);
    cover_choice choice = cheapest_cover(problem, all_cost, CHOICE_BUDGET);
    if (choice.found) {
        std::vector<char> keep = essential;
        for (int k : choice.columns)
            keep[rest[k]] = 1;
        keep_live(f, keep);
    }
    // A search cut short may leave a cube the others make redundant, and
    // one that found nothing leaves them all.
    drop_redundant_in_turn(p, f);
}

namespace {

// Reduces the cubes in the order given.
void reduce_in_order(const table_problem& p, sop_cover* f, const std::vector<size_t>& order)
{
    std::vector<char> live(f->size(), 1);
    for (size_t i : order) {
        sop_cube c = private_supercube(p, *f, live, i);
        if (sop_is_void(c))
            live[i] = 0;
        else
            (*f)[i] = c;
    }
    keep_live(f, live);
}

}  // namespace

void reduce_cover(const table_problem& p, sop_cover* f)
{
    // The smallest cubes first: what they give up, the larger ones can take
    // in when they are expanded again.
    reduce_in_order(p, f, by_literals(*f, false));
}

int64_t cover_cost(const sop_cube& c)
{
    return (int64_t{1} << 24) + sop_literals(c);
}

bool cheaper_cover(const sop_cover& a, const sop_cover& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return sop_literals(a) < sop_literals(b);
}

namespace {

// Each cube shrunk to what only it covers among all the others as they are,
// each of those grown again into a prime, and the primes added to the
// cover: where one of them takes in the parts of two cubes, the choice of
// an irredundant subset can lose a product.
sop_cover last_gasp(const table_problem& p, const sop_cover& f)
{
    std::vector<char> all(f.size(), 1);
    sop_cover shrunk;
    for (size_t i = 0; i < f.size(); ++i) {
        sop_cube c = private_supercube(p, f, all, i);
        if (!sop_is_void(c))
            shrunk.push_back(c);
    }
    expand_cover(p, &shrunk);
    sop_cover g = f;
    for (const sop_cube& c : shrunk)
        if (std::find(g.begin(), g.end(), c) == g.end())
            g.push_back(c);
    irredundant_subset(p, &g);
    return g;
}

}  // namespace

sop_cover heuristic_cover(const table_problem& p)
{
    sop_cover f = irredundant_cover(p.care_on, p.upper, p.variables);
    // Each round asks every cube about the others: a cover of thousands of
    // cubes (a table of noise, which no cell could hold anyway) would take
    // hours, so it is handed back as the recursion made it, irredundant.
    if (f.size() > MOST_ROUND_CUBES)
        return f;
    expand_cover(p, &f);
    irredundant_subset(p, &f);
    sop_cover best = f;
    for (;;) {
        for (;;) {
            reduce_cover(p, &f);
            expand_cover(p, &f);
            irredundant_subset(p, &f);
            if (!cheaper_cover(f, best))
                break;
            best = f;
        }
        f = last_gasp(p, best);
        if (!cheaper_cover(f, best))
            break;
        best = f;
    }
    return best;
}

}  // namespace fusekit::minimize
