// Word-level walks over the states of cubes.
#include "minimize/state_words.h"

namespace fusekit::minimize {

// Tests, paints and summarises the states of a cube in a bit plane, 64 states to a word. The walks
// go through for_each_cube_word, whose visitor returns false to stop early. For a supercube,
// note_states gathers into seen_values the values each variable takes, and cube_of_seen then keeps
// the variables that took just one.
const uint64_t variable_in_word[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

bool cube_inside(const state_plane& plane, int n, const sop_cube& c)
{
    return for_each_cube_word(c, n, [&](size_t w, uint64_t mask) { return (mask & ~plane[w]) == 0; });
}

void paint_cube(state_plane* plane, int n, const sop_cube& c)
{
    for_each_cube_word(c, n, [&](size_t w, uint64_t mask) {
        (*plane)[w] |= mask;
        return true;
    });
}

// Packs from the lowest position up: x = 0b1000 with positions 0b1010 gives 0b10, and spread_bits
// turns that back into 0b1000.
uint64_t gather_bits(uint64_t x, uint64_t positions)
{
    uint64_t result = 0;
    int k = 0;
    for (uint64_t p = positions; p; p &= p - 1, ++k)
        if (x & p & (~p + 1))
            result |= uint64_t{1} << k;
    return result;
}

uint64_t spread_bits(uint64_t packed, uint64_t positions)
{
    uint64_t result = 0;
    for (uint64_t p = positions; p; p &= p - 1, packed >>= 1)
        if (packed & 1)
            result |= p & (~p + 1);
    return result;
}

void note_states(seen_values* seen, size_t w, uint64_t states)
{
    if (states == 0)
        return;
    for (int v = 0; v < 6; ++v) {
        if (states & variable_in_word[v])
            seen->ones |= uint64_t{1} << v;
        if (states & ~variable_in_word[v])
            seen->zeros |= uint64_t{1} << v;
    }
    // The variables above the sixth take, in every state of the word, the
    // values of the word's index.
    uint64_t index = static_cast<uint64_t>(w) << 6;
    // Word 2 gives index 128: variable 7 is seen at 1, variable 6 and the table's variables above
    // 7 at 0.
    seen->ones |= index;
    seen->zeros |= ~index & seen->all & ~uint64_t{63};
}

sop_cube cube_of_seen(const seen_values& seen)
{
    // With nothing noted the expression below would give the cube without literals, which holds
    // everywhere, so a void cube is returned instead.
    if ((seen.ones | seen.zeros) == 0)
        return {1, 1};
    // A variable seen at one value only keeps that literal.
    return {seen.ones & ~seen.zeros & seen.all, seen.zeros & ~seen.ones & seen.all};
}

sop_cube supercube_within(const state_plane& plane, int n, const sop_cube& c)
{
    // A shift by 64 is undefined, hence the separate case.
    seen_values seen{n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1};
    for_each_cube_word(c, n, [&](size_t w, uint64_t mask) {
        note_states(&seen, w, plane[w] & mask);
        return true;
    });
    return cube_of_seen(seen);
}

sop_cube supercube_of(const sop_cube& a, const sop_cube& b)
{
    // Only literals common to both survive: x0 x1 and x0 with x1 complemented give x0.
    return {a.ones & b.ones, a.zeros & b.zeros};
}

bool plane_any(const state_plane& plane)
{
    for (uint64_t w : plane)
        if (w)
            return true;
    return false;
}

}  // namespace fusekit::minimize
