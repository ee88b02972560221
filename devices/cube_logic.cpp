// The cube algebra of the proof. Every question comes down to `satisfiable`,
// which first simplifies its functions (constant covers fold into the
// inversion, a cover that appears twice in one parity cancels), then takes
// the cheapest exact road the shapes left allow.
#include "devices/cube_logic.h"

#include <algorithm>

namespace fusekit::devices {

bool operator==(const cube& a, const cube& b)
{
    return a.ones == b.ones && a.zeros == b.zeros;
}

bool operator<(const cube& a, const cube& b)
{
    return a.ones != b.ones ? a.ones < b.ones : a.zeros < b.zeros;
}

namespace {

uint64_t bit(int variable)
{
    return uint64_t{1} << variable;
}

int count_of(uint64_t bits)
{
    return __builtin_popcountll(bits);
}

bool is_empty(const cube& c)
{
    return (c.ones & c.zeros) != 0;
}

bool is_universal(const cube& c)
{
    return (c.ones | c.zeros) == 0;
}

// Whether every state of a lies in b: b's literals are among a's.
bool contains(const cube& b, const cube& a)
{
    return (b.ones & ~a.ones) == 0 && (b.zeros & ~a.zeros) == 0;
}

// f where the literals of c hold: the cubes that c meets, without c's variables.
cover cofactor(const cover& f, const cube& c)
{
    cover result;
    result.reserve(f.size());
    for (const cube& d : f) {
        if ((d.ones & c.zeros) != 0 || (d.zeros & c.ones) != 0)
            continue;
        result.push_back({d.ones & ~c.ones, d.zeros & ~c.zeros});
    }
    return result;
}

std::vector<parity_function> cofactor(const std::vector<parity_function>& all, const cube& c)
{
    std::vector<parity_function> result(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        result[i].inverted = all[i].inverted;
        for (const cover& f : all[i].covers)
            result[i].covers.push_back(cofactor(f, c));
    }
    return result;
}

// A cover in a form that two equal covers share: no empty cube, no cube that
// another contains, sorted. True when the cover holds everywhere (it then
// holds one universal cube).
bool normalize(cover* f)
{
    f->erase(std::remove_if(f->begin(), f->end(), is_empty), f->end());
    for (const cube& c : *f)
        if (is_universal(c)) {
            *f = {cube()};
            return true;
        }
    std::sort(f->begin(), f->end());
    f->erase(std::unique(f->begin(), f->end()), f->end());
    cover kept;
    for (size_t i = 0; i < f->size(); ++i) {
        bool inside_another = false;
        for (size_t j = 0; j < f->size() && !inside_another; ++j)
            inside_another = j != i && contains((*f)[j], (*f)[i]);
        if (!inside_another)
            kept.push_back((*f)[i]);
    }
    *f = std::move(kept);
    return false;
}

// Folds constant covers into the inversion and cancels covers that appear an
// even number of times; afterwards f is a constant exactly when it has no cover.
void simplify(parity_function* f)
{
    std::vector<cover> kept;
    for (cover& one : f->covers) {
        if (normalize(&one))
            f->inverted = !f->inverted;
        else if (!one.empty())
            kept.push_back(std::move(one));
    }
    std::sort(kept.begin(), kept.end());
    f->covers.clear();
    for (size_t i = 0; i < kept.size();) {
        if (i + 1 < kept.size() && kept[i] == kept[i + 1]) {
            i += 2;
            continue;
        }
        f->covers.push_back(std::move(kept[i]));
        ++i;
    }
    // The complement of one cube is the OR of its literals' complements,
    // which the positive road below takes cheaply.
    if (f->inverted && f->covers.size() == 1 && f->covers[0].size() == 1) {
        cube c = f->covers[0][0];
        cover literals;
        for (int v = 0; v < 64; ++v) {
            if (c.ones & bit(v))
                literals.push_back({0, bit(v)});
            if (c.zeros & bit(v))
                literals.push_back({bit(v), 0});
        }
        f->covers = {literals};
        f->inverted = false;
    }
}

// The variable that the most cubes of the covers name.
int busiest_variable(const std::vector<const cover*>& covers)
{
    int counts[64] = {};
    for (const cover* f : covers)
        for (const cube& c : *f)
            for (uint64_t named = c.ones | c.zeros; named != 0; named &= named - 1)
                ++counts[__builtin_ctzll(named)];
    return static_cast<int>(std::max_element(counts, counts + 64) - counts);
}

// Whether f and g hold in the same states: each cube of one lies in the other.
bool equivalent(const cover& f, const cover& g)
{
    for (const cube& c : f)
        if (!tautology(cofactor(g, c)))
            return false;
    for (const cube& c : g)
        if (!tautology(cofactor(f, c)))
            return false;
    return true;
}

bool meet(const cover& f, const cover& g)
{
    for (const cube& a : f)
        for (const cube& b : g)
            if (((a.ones & b.zeros) | (a.zeros & b.ones)) == 0)
                return true;
    return false;
}

bool satisfiable_simplified(std::vector<parity_function> all);

}  // namespace

bool operator==(const parity_function& a, const parity_function& b)
{
    return a.inverted == b.inverted && a.covers == b.covers;
}

parity_function normal_form(parity_function f)
{
    simplify(&f);
    return f;
}

parity_function constant_function(bool value)
{
    parity_function f;
    f.inverted = value;
    return f;
}

parity_function literal_function(int variable, bool value)
{
    parity_function f;
    f.covers.push_back({value ? cube{bit(variable), 0} : cube{0, bit(variable)}});
    return f;
}

parity_function difference_of(const parity_function& f, const parity_function& g)
{
    parity_function d = f;
    d.covers.insert(d.covers.end(), g.covers.begin(), g.covers.end());
    d.inverted = f.inverted != g.inverted;
    return d;
}

parity_function complement_of(parity_function f)
{
    f.inverted = !f.inverted;
    return f;
}

bool tautology(const cover& given)
{
    cover f;
    for (const cube& c : given)
        if (!is_empty(c))
            f.push_back(c);
    uint64_t ones = 0;
    uint64_t zeros = 0;
    for (;;) {
        if (f.empty())
            return false;
        ones = zeros = 0;
        for (const cube& c : f) {
            if (is_universal(c))
                return true;
            ones |= c.ones;
            zeros |= c.zeros;
        }
        // A variable of one polarity only is at its worst set against it:
        // the cubes that name it are then false and drop out.
        uint64_t unate = ones ^ zeros;
        if (unate == 0)
            break;
        f.erase(std::remove_if(f.begin(), f.end(), [&](const cube& c) { return ((c.ones | c.zeros) & unate) != 0; }),
                f.end());
    }
    // Too few states covered, even counting overlaps twice.
    int named = count_of(ones | zeros);
    if (named < 62) {
        uint64_t all_states = uint64_t{1} << named;
        uint64_t covered = 0;
        for (size_t i = 0; i < f.size() && covered < all_states; ++i)
            covered += uint64_t{1} << (named - count_of(f[i].ones | f[i].zeros));
        if (covered < all_states)
            return false;
    }
    int v = busiest_variable({&f});
    return tautology(cofactor(f, {bit(v), 0})) && tautology(cofactor(f, {0, bit(v)}));
}

namespace {

bool satisfiable_simplified(std::vector<parity_function> all)
{
    std::vector<parity_function> open;
    for (parity_function& f : all) {
        simplify(&f);
        if (f.covers.empty()) {
            if (!f.inverted)
                return false;  // never holds
            continue;          // always holds
        }
        open.push_back(std::move(f));
    }
    if (open.empty())
        return true;
    // A plain cover holds in one of its cubes: try each with the others.
    size_t plain = open.size();
    for (size_t i = 0; i < open.size(); ++i)
        if (!open[i].inverted && open[i].covers.size() == 1 &&
            (plain == open.size() || open[i].covers[0].size() < open[plain].covers[0].size()))
            plain = i;
    if (plain != open.size()) {
        cover cubes = std::move(open[plain].covers[0]);
        open.erase(open.begin() + static_cast<long>(plain));
        for (const cube& c : cubes)
            if (satisfiable_simplified(cofactor(open, c)))
                return true;
        return false;
    }
    if (open.size() == 1) {
        const parity_function& f = open[0];
        if (f.covers.size() == 1)
            return !tautology(f.covers[0]);  // the complement of a cover
        if (f.covers.size() == 2) {
            if (!f.inverted)
                return !equivalent(f.covers[0], f.covers[1]);
            // Equal somewhere: both hold, or neither.
            cover both = f.covers[0];
            both.insert(both.end(), f.covers[1].begin(), f.covers[1].end());
            return meet(f.covers[0], f.covers[1]) || !tautology(both);
        }
    }
    std::vector<const cover*> covers;
    for (const parity_function& f : open)
        for (const cover& one : f.covers)
            covers.push_back(&one);
    int v = busiest_variable(covers);
    return satisfiable_simplified(cofactor(open, {0, bit(v)})) || satisfiable_simplified(cofactor(open, {bit(v), 0}));
}

}  // namespace

bool satisfiable(const std::vector<parity_function>& all)
{
    return satisfiable_simplified(all);
}

uint64_t support_of(const std::vector<parity_function>& all)
{
    uint64_t named = 0;
    for (const parity_function& f : all)
        for (const cover& one : f.covers)
            for (const cube& c : one)
                named |= c.ones | c.zeros;
    return named;
}

bool first_state(const std::vector<parity_function>& all, uint64_t variables, uint64_t* values)
{
    if (!satisfiable(all))
        return false;
    cube fixed;
    for (uint64_t left = variables; left != 0; left &= left - 1) {
        uint64_t v = left & (~left + 1);
        cube low = {fixed.ones, fixed.zeros | v};
        if (satisfiable(cofactor(all, low)))
            fixed = low;
        else
            fixed.ones |= v;
    }
    *values = fixed.ones;
    return true;
}

bool value_in(const parity_function& f, uint64_t values)
{
    bool value = f.inverted;
    for (const cover& one : f.covers) {
        bool holds = false;
        for (const cube& c : one)
            holds = holds || ((c.ones & ~values) == 0 && (c.zeros & values) == 0);
        value = value != holds;
    }
    return value;
}

}  // namespace fusekit::devices
