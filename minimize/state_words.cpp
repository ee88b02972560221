// Word-level walks over the states of cubes.
#include "minimize/state_words.h"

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

sop_cube supercube_within(const state_plane& plane, int n, const sop_cube& c)
{
    // Which values each variable takes among the states found: bit i of
    // seen_one set when some state has variable i at 1, of seen_zero at 0.
    uint64_t seen_one = 0, seen_zero = 0;
    uint64_t all = n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    for_each_cube_word(c, n, [&](size_t w, uint64_t mask) {
        uint64_t found = plane[w] & mask;
        if (found == 0)
            return true;
        for (int v = 0; v < 6; ++v) {
            if (found & variable_in_word[v])
                seen_one |= uint64_t{1} << v;
            if (found & ~variable_in_word[v])
                seen_zero |= uint64_t{1} << v;
        }
        uint64_t index = static_cast<uint64_t>(w) << 6;
        seen_one |= index;
        seen_zero |= ~index & all & ~uint64_t{63};
        return true;
    });
    if ((seen_one | seen_zero) == 0)
        return {1, 1};
    // A variable seen at one value only keeps that literal.
    return {seen_one & ~seen_zero & all, seen_zero & ~seen_one & all};
}

sop_cube supercube_of(const sop_cube& a, const sop_cube& b)
{
    return {a.ones & b.ones, a.zeros & b.zeros};
}

bool plane_any(const state_plane& plane)
{
    for (uint64_t w : plane)
        if (w)
            return true;
    return false;
}
