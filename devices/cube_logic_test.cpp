// The cube algebra against the truth table: hand-picked covers whose answer
// is known, then many small random ones checked state by state, so every road
// that `satisfiable` takes is held to the same exact answer.
#include "devices/cube_logic.h"

#include <gtest/gtest.h>

#include <random>

namespace fusekit::devices {

namespace {

// A cube from text over variables a, b, c, ...: "ab'c" is a and not b and c.
cube cube_of(const char* text)
{
    cube c;
    for (const char* p = text; *p; ++p) {
        uint64_t v = uint64_t{1} << (*p - 'a');
        if (p[1] == '\'') {
            c.zeros |= v;
            ++p;
        } else {
            c.ones |= v;
        }
    }
    return c;
}

cover cover_of(std::initializer_list<const char*> cubes)
{
    cover f;
    for (const char* text : cubes)
        f.push_back(cube_of(text));
    return f;
}

parity_function function_of(std::vector<cover> covers, bool inverted = false)
{
    parity_function f;
    f.covers = std::move(covers);
    f.inverted = inverted;
    return f;
}

struct tautology_case {
    const char* what;
    cover f;
    bool holds;
};

TEST(CubeLogic, TautologyOfKnownCovers)
{
    for (const tautology_case& c : std::vector<tautology_case>{
             {"no cube", {}, false},
             {"the universal cube", {cube()}, true},
             {"one literal", cover_of({"a"}), false},
             {"a literal and its complement", cover_of({"a", "a'"}), true},
             {"every minterm of two variables", cover_of({"ab", "ab'", "a'b", "a'b'"}), true},
             {"three of the four minterms", cover_of({"ab", "ab'", "a'b"}), false},
             {"consensus", cover_of({"ab", "a'c", "b'", "c'"}), true},
             {"unate in c, so c drops out", cover_of({"a", "a'b", "b'c"}), false},
             {"an empty cube among others", cover_of({"aa'", "b", "b'"}), true},
             {"only empty cubes", cover_of({"aa'", "bb'"}), false},
         })
        EXPECT_EQ(c.holds, tautology(c.f)) << c.what;
}

TEST(CubeLogic, EqualCoversOfManyVariablesCancelWithoutEnumeration)
{
    // 60 variables: a truth table could not be enumerated, the answer is immediate.
    cover f;
    for (int i = 0; i < 60; i += 4)
        f.push_back({uint64_t{0xF} << i, 0});
    parity_function same = function_of({f});
    EXPECT_FALSE(satisfiable({difference_of(same, same)}));
    parity_function other = same;
    other.covers[0][3].ones |= uint64_t{1} << 62;
    uint64_t values = 0;
    ASSERT_TRUE(first_state({difference_of(same, other)}, support_of({same, other}), &values));
    // The first state: everything 0 but the one cube that needs variable 62 set.
    EXPECT_EQ(uint64_t{0xF} << 12, values);
}

// The truth-table answers, over the variables of mask.
struct brute_force {
    uint64_t variables;
    std::vector<int> order;  // the variables, lowest first

    explicit brute_force(uint64_t mask) : variables(mask)
    {
        for (int v = 0; v < 64; ++v)
            if (mask & (uint64_t{1} << v))
                order.push_back(v);
    }
    // The state at position n: the lowest variable is the most significant digit.
    uint64_t state(uint64_t n) const
    {
        uint64_t values = 0;
        for (size_t i = 0; i < order.size(); ++i)
            if (n & (uint64_t{1} << (order.size() - 1 - i)))
                values |= uint64_t{1} << order[i];
        return values;
    }
    bool first(const std::vector<parity_function>& all, uint64_t* values) const
    {
        for (uint64_t n = 0; n < (uint64_t{1} << order.size()); ++n) {
            bool holds = true;
            for (const parity_function& f : all)
                holds = holds && value_in(f, state(n));
            if (holds) {
                *values = state(n);
                return true;
            }
        }
        return false;
    }
};

cover random_cover(std::mt19937& random, int variables, int max_cubes)
{
    cover f;
    int cubes = static_cast<int>(random() % static_cast<unsigned>(max_cubes + 1));
    for (int i = 0; i < cubes; ++i) {
        cube c;
        for (int v = 0; v < variables; ++v) {
            switch (random() % 4) {
            case 0: c.ones |= uint64_t{1} << v; break;
            case 1: c.zeros |= uint64_t{1} << v; break;
            default: break;
            }
        }
        f.push_back(c);
    }
    return f;
}

TEST(CubeLogic, RandomFunctionsAgreeWithTheTruthTable)
{
    std::mt19937 random(20261225);
    for (int round = 0; round < 3000; ++round) {
        int variables = 1 + static_cast<int>(random() % 8);
        std::vector<parity_function> all;
        int functions = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < functions; ++i) {
            parity_function f;
            int covers = static_cast<int>(random() % 4);
            for (int j = 0; j < covers; ++j)
                f.covers.push_back(random_cover(random, variables, 5));
            f.inverted = random() % 2;
            all.push_back(f);
        }
        // Now and then a difference of a function with itself or a near copy,
        // the shape the proof asks about most.
        if (round % 5 == 0) {
            parity_function copy = all[0];
            if (round % 10 == 0 && !copy.covers.empty() && !copy.covers[0].empty())
                copy.covers[0][0].zeros ^= 1;
            all[0] = difference_of(all[0], copy);
        }
        uint64_t mask = (uint64_t{1} << variables) - 1;
        brute_force table(mask);
        uint64_t expected = 0;
        bool exists = table.first(all, &expected);
        EXPECT_EQ(exists, satisfiable(all)) << "round " << round;
        uint64_t found = 0;
        EXPECT_EQ(exists, first_state(all, mask, &found)) << "round " << round;
        if (exists) {
            EXPECT_EQ(expected, found) << "round " << round;
        }
        if (all.size() == 1 && all[0].covers.size() == 1 && !all[0].inverted) {
            uint64_t falsifier = 0;
            EXPECT_EQ(!table.first({complement_of(all[0])}, &falsifier), tautology(all[0].covers[0]))
                << "round " << round;
        }
    }
}

TEST(CubeLogic, ConstantsAndLiterals)
{
    EXPECT_TRUE(satisfiable({constant_function(true)}));
    EXPECT_FALSE(satisfiable({constant_function(false)}));
    EXPECT_TRUE(satisfiable({}));
    EXPECT_FALSE(satisfiable({literal_function(3, true), literal_function(3, false)}));
    uint64_t values = 0;
    ASSERT_TRUE(first_state({literal_function(3, true), literal_function(5, false)}, 0x3F, &values));
    EXPECT_EQ(uint64_t{1} << 3, values);
    EXPECT_TRUE(value_in(literal_function(3, true), values));
    EXPECT_FALSE(value_in(literal_function(3, false), values));
    EXPECT_TRUE(value_in(constant_function(true), 0));
}

}  // namespace

}  // namespace fusekit::devices
