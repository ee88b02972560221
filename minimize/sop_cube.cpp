// Cube algebra on the two masks of a product.
#include "minimize/sop_cube.h"

namespace fusekit::minimize {

// Compares, counts, evaluates and orders cubes by bit operations on their two masks. The cover
// versions fold the cube versions over the list, so an empty cover has no literals, an empty
// support and the value false in every state. The ordering ranks by literal count first and looks
// at single variables only on a tie.
bool operator==(const sop_cube& a, const sop_cube& b)
{
    return a.ones == b.ones && a.zeros == b.zeros;
}

bool operator!=(const sop_cube& a, const sop_cube& b)
{
    return !(a == b);
}

int sop_literals(const sop_cover& f)
{
    int total = 0;
    for (const sop_cube& c : f)
        total += sop_literals(c);
    return total;
}

uint64_t sop_support(const sop_cover& f)
{
    uint64_t used = 0;
    for (const sop_cube& c : f)
        used |= c.ones | c.zeros;
    return used;
}

bool sop_holds(const sop_cube& c, uint64_t state)
{
    return (state & c.ones) == c.ones && (state & c.zeros) == 0;
}

bool sop_holds(const sop_cover& f, uint64_t state)
{
    for (const sop_cube& c : f)
        if (sop_holds(c, state))
            return true;
    return false;
}

bool sop_cube_before(const sop_cube& a, const sop_cube& b)
{
    int la = sop_literals(a), lb = sop_literals(b);
    if (la != lb)
        return la < lb;
    // The lowest variable where the two differ decides: complemented (0),
    // true (1), absent (2).
    uint64_t differ = (a.ones ^ b.ones) | (a.zeros ^ b.zeros);
    // Equal cubes must not come before each other, or a sort would have no valid order.
    if (differ == 0)
        return false;
    // Keeps only the lowest set bit: 0b1100 gives 0b0100.
    uint64_t low = differ & (~differ + 1);
    auto rank = [low](const sop_cube& c) { return (c.zeros & low) ? 0 : (c.ones & low) ? 1 : 2; };
    return rank(a) < rank(b);
}

}  // namespace fusekit::minimize
