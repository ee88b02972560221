// Expand, irredundant and reduce over a table's bit planes. A cube's states
// are walked word by word; what the other cubes cover of a word is gathered
// from the cubes that meet it, so no plane is built for a cube.
#include "minimize/table_heuristic.h"

#include "minimize/isop.h"

#include <algorithm>
#include <numeric>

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
template <typename Visit>
bool walk_private(const table_problem& p, const sop_cover& f, const std::vector<char>& live, size_t which,
                  Visit visit)
{
    std::vector<word_cube> others;
    for (size_t j = 0; j < f.size(); ++j)
        if (j != which && live[j] && sop_meet(f[j], f[which]))
            others.push_back(word_form(f[j]));
    return for_each_cube_word(f[which], p.variables, [&](size_t w, uint64_t mask) {
        uint64_t need = p.care_on[w] & mask;
        if (need == 0)
            return true;
        for (const word_cube& o : others) {
            if (in_word(o, w))
                need &= ~o.mask;
            if (need == 0)
                return true;
        }
        return visit(w, need);
    });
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

void irredundant_subset(const table_problem& p, sop_cover* f)
{
    std::vector<char> live(f->size(), 1);
    // The smallest cubes are tried first: they are the likeliest to lie
    // within the others, and the cheapest to lose.
    for (size_t i : by_literals(*f, false)) {
        bool needed = !walk_private(p, *f, live, i, [](size_t, uint64_t) { return false; });
        if (!needed)
            live[i] = 0;
    }
    keep_live(f, live);
}

void reduce_cover(const table_problem& p, sop_cover* f)
{
    const int n = p.variables;
    const uint64_t all = (uint64_t{1} << n) - 1;
    std::vector<char> live(f->size(), 1);
    for (size_t i : by_literals(*f, true)) {
        uint64_t seen_one = 0, seen_zero = 0;
        bool any = false;
        walk_private(p, *f, live, i, [&](size_t w, uint64_t states) {
            any = true;
            for (int v = 0; v < 6; ++v) {
                if (states & variable_in_word[v])
                    seen_one |= uint64_t{1} << v;
                if (states & ~variable_in_word[v])
                    seen_zero |= uint64_t{1} << v;
            }
            uint64_t index = static_cast<uint64_t>(w) << 6;
            seen_one |= index;
            seen_zero |= ~index & all & ~uint64_t{63};
            return true;
        });
        if (!any) {
            live[i] = 0;
            continue;
        }
        (*f)[i] = {seen_one & ~seen_zero & all, seen_zero & ~seen_one & all};
    }
    keep_live(f, live);
}

bool cheaper_cover(const sop_cover& a, const sop_cover& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return sop_literals(a) < sop_literals(b);
}

sop_cover heuristic_cover(const table_problem& p)
{
    sop_cover f = irredundant_cover(p.care_on, p.upper, p.variables);
    expand_cover(p, &f);
    irredundant_subset(p, &f);
    sop_cover best = f;
    for (;;) {
        reduce_cover(p, &f);
        expand_cover(p, &f);
        irredundant_subset(p, &f);
        if (!cheaper_cover(f, best))
            break;
        best = f;
    }
    return best;
}
