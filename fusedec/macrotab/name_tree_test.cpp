// Tests of the name_tree container: its order, insertion with and without
// replacement, removal, the walk and destruction; random sequences of all of
// them against a sorted map; and tables of 100,000 names in the orders that
// headers define them.
#include "fusedec/macrotab/name_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A record that logs its destruction, so tests can see each one destroyed once.
std::vector<std::string> destroyed;
size_t destroyed_count = 0;

// The key is a strdup copy, so a node can be named from a temporary string such as large_name(i)
// and keep its text after that string is gone.
struct logged_node : tree_node {
    logged_node(name_tree* table, const std::string& name) : tree_node(table, strdup(name.c_str())) {}
    ~logged_node() override
    {
        // The derived destructor runs before tree_node's own, so key can still be read here
        // whatever the base class does with it.
        ++destroyed_count;
        destroyed.push_back(key);
    }
};

// A visit function receives just the node, with no argument for a context, so what it gathers has
// to leave through a global.
std::vector<std::string> visited;
int16_t record_visit(tree_node* node)
{
    visited.push_back(node->key);
    return 0;
}

std::vector<std::string> walk_order(name_tree* table)
{
    visited.clear();
    EXPECT_EQ(walk(table, record_visit), 0);
    return visited;
}

using names = std::vector<std::string>;

// gtest builds a new fixture for each test. Nodes still in table when a test ends are destroyed
// with the fixture, after TearDown, and logged then; SetUp of the next test wipes those entries.
class NameTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        destroyed.clear();
        destroyed_count = 0;
    }

    // The name must not be in the table yet: insert then gives 0 and the table takes the node
    // over, so the caller may use the returned pointer but need not delete it.
    logged_node* add(const std::string& name)
    {
        logged_node* node = new logged_node(&table, name);
        EXPECT_EQ(insert(node, false), 0u) << name;
        return node;
    }

    void add_all(const names& keys)
    {
        for (const std::string& key : keys)
            add(key);
    }

    name_tree table;
};

TEST(TreeNodeCompare, OrdersUnsignedBytesWithPrefixesFirst)
{
    struct row {
        const char* text;
        const char* key;
        int16_t expected;
    };
    // The rows with bytes from 0x80 up tell unsigned from signed comparison: 0x80 is 128 and
    // follows z at 122, but as a signed char it would be -128 and come first. Z (90), _ (95) and a
    // (97) in that order rule out folding case.
    const row rows[] = {
        {"CLK", "CLK", 0},
        {"", "", 0},
        {"CLK", "CLK2", -1},
        {"CLK2", "CLK", 1},
        {"", "A", -1},
        {"Z", "_", -1},
        {"_", "a", -1},
        {"a", "A", 1},
        {"z", "\x80", -1},
        {"\xB7", "z", 1},
        {"AB", "AC", -1},
    };
    name_tree table;
    for (const row& r : rows) {
        tree_node* node = new tree_node(&table, strdup(r.key));
        EXPECT_EQ(node->compare(r.text), r.expected) << r.text << " against " << r.key;
        delete node;
    }
}

TEST_F(NameTreeTest, EmptyTableFindsAnEmptyLinkAndWalksNothing)
{
    // find_link gives the address of a link, even in an empty table, so a miss is a null pointer
    // stored there.
    EXPECT_EQ(*find_link(&table, "X"), nullptr);
    EXPECT_EQ(*find_link(&table, ""), nullptr);
    EXPECT_EQ(walk_order(&table), names{});
}

TEST_F(NameTreeTest, NewNodeStartsUnlinkedAndDestroysAlone)
{
    logged_node* node = new logged_node(&table, "A");
    EXPECT_EQ(node->owner, &table);
    EXPECT_EQ(node->mark, UNLINKED);
    delete node;
    EXPECT_EQ(table.count, 0u);
    EXPECT_EQ(destroyed, names{"A"});
}

TEST_F(NameTreeTest, FindsEveryKeyAndWalksThemInByteOrder)
{
    // Case, prefixes, bytes from 0x80 up, keys longer than a hash's word.
    add_all({"a", "CLK2", "\x80", "_", "CLK", "Z", "", "BLOCK0001_REG02_FIELD",
             "BLOCK0001_REG02_FIELD_LONGER_THAN_SIXTEEN", "BLOCK0001_REG02"});
    for (const char* name : {"a", "CLK2", "\x80", "_", "CLK", "Z", "", "BLOCK0001_REG02_FIELD",
                             "BLOCK0001_REG02_FIELD_LONGER_THAN_SIXTEEN", "BLOCK0001_REG02"}) {
        tree_node* found = *find_link(&table, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_STREQ(found->key, name);
        EXPECT_EQ(found->mark, nullptr);
    }
    // Each miss is close to a stored key: the other case, a prefix, another last character, one
    // character short, the next byte value.
    for (const char* missing : {"A", "CL", "CLK3", "BLOCK0001_REG02_FIEL", "\x81"})
        EXPECT_EQ(*find_link(&table, missing), nullptr) << missing;
    EXPECT_EQ(walk_order(&table), (names{"", "BLOCK0001_REG02", "BLOCK0001_REG02_FIELD",
                                         "BLOCK0001_REG02_FIELD_LONGER_THAN_SIXTEEN", "CLK", "CLK2",
                                         "Z", "_", "a", "\x80"}));
}

TEST_F(NameTreeTest, InsertOfATakenKeyWithoutReplaceLeavesTheTable)
{
    add_all({"M", "F", "T"});
    tree_node* original = *find_link(&table, "F");
    logged_node* second = new logged_node(&table, "F");
    // The result 1 says that the key was taken, whichever way replace is set. With replace false
    // the caller still owns the rejected node, hence the delete below.
    EXPECT_EQ(insert(second, false), 1u);
    EXPECT_EQ(second->mark, UNLINKED);
    EXPECT_EQ(*find_link(&table, "F"), original);
    EXPECT_EQ(destroyed, names{});
    // second shares its name with a linked node, so its destruction has to go by the node itself:
    // a removal by name would take out original.
    delete second;
    EXPECT_EQ(destroyed, names{"F"});
    EXPECT_EQ(*find_link(&table, "F"), original);
    EXPECT_EQ(walk_order(&table), (names{"F", "M", "T"}));
}

TEST_F(NameTreeTest, ReplacingInsertDestroysTheOldNodeOnce)
{
    add_all({"M", "F", "T", "A", "H", "P", "X"});
    tree_node* old = *find_link(&table, "T");
    logged_node* fresh = new logged_node(&table, "T");
    // With replace true, insert has destroyed the old node by the time it returns. From here old
    // may be compared as an address but not read.
    EXPECT_EQ(insert(fresh, true), 1u);
    EXPECT_EQ(destroyed, names{"T"});
    EXPECT_EQ(*find_link(&table, "T"), fresh);
    EXPECT_NE(static_cast<tree_node*>(fresh), old);
    EXPECT_EQ(fresh->mark, nullptr);
    EXPECT_EQ(table.count, 7u);
    EXPECT_EQ(walk_order(&table), (names{"A", "F", "H", "M", "P", "T", "X"}));
}

TEST_F(NameTreeTest, UnlinkOfANodeOutOfTheTableDoesNothing)
{
    add_all({"M", "F", "T"});
    logged_node* outsider = new logged_node(&table, "F");
    unlink(outsider);
    EXPECT_EQ(walk_order(&table), (names{"F", "M", "T"}));
    tree_node* inside = *find_link(&table, "F");
    // unlink takes the node out without destroying it. The test then owns it, unlinks it again to
    // no effect, and deletes it itself.
    unlink(inside);
    EXPECT_EQ(inside->mark, UNLINKED);
    EXPECT_EQ(walk_order(&table), (names{"M", "T"}));
    unlink(inside);
    delete inside;
    delete outsider;
    EXPECT_EQ(walk_order(&table), (names{"M", "T"}));
    EXPECT_EQ(destroyed, (names{"F", "F"}));
}

std::vector<std::string> visits_until_stop;
int16_t stop_at_h(tree_node* node)
{
    visits_until_stop.push_back(node->key);
    return std::strcmp(node->key, "H") == 0;
}

TEST_F(NameTreeTest, WalkStopsAtTheFirstNonzeroVisit)
{
    add_all({"M", "F", "T", "A", "H", "P", "X"});
    visits_until_stop.clear();
    EXPECT_EQ(walk(&table, stop_at_h), 1);
    // H is in the list because a node's visit has already run when its result stops the walk.
    EXPECT_EQ(visits_until_stop, (names{"A", "F", "H"}));
    EXPECT_EQ(walk_order(&table), (names{"A", "F", "H", "M", "P", "T", "X"}));
}

int16_t destroy_visited(tree_node* node)
{
    delete node;
    return 0;
}

// The visit frees the node, so walk cannot read it afterwards, and the tree changes under the walk
// at each step. The sorted log shows that no name is skipped or met twice.
TEST_F(NameTreeTest, WalkSurvivesAVisitThatDestroysTheNode)
{
    add_all({"M", "F", "T", "A", "H", "P", "X"});
    EXPECT_EQ(walk(&table, destroy_visited), 0);
    EXPECT_EQ(destroyed, (names{"A", "F", "H", "M", "P", "T", "X"}));
    EXPECT_EQ(table.count, 0u);
    EXPECT_EQ(*find_link(&table, "M"), nullptr);
}

TEST_F(NameTreeTest, ClearingAndDestroyingTheTableDestroyEachNodeOnce)
{
    add_all({"M", "F", "T"});
    clear_table(&table);
    // The order in which clearing destroys nodes is left open, so the log is sorted before it is
    // compared.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (names{"F", "M", "T"}));
    EXPECT_EQ(*find_link(&table, "M"), nullptr);
    add("M");  // a cleared table takes nodes again
    EXPECT_EQ(walk_order(&table), names{"M"});
    destroyed.clear();
    {
        name_tree local;
        for (const char* name : {"M", "F", "T", "A", "H", "P", "X", "G"})
            insert(new logged_node(&local, name), false);
    }
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (names{"A", "F", "G", "H", "M", "P", "T", "X"}));
}

// A key from a small set of short and long names, some sharing their first
// 16 bytes and more, so that a random sequence meets the same keys again and
// again and the walk's order cannot come from the first bytes alone.
std::string random_key(std::mt19937* random, int distinct)
{
    // The number n alone decides the key, and different numbers give different keys. For n = 15
    // both the suffix and the prefix apply:
    // A_PREFIX_OF_TWENTY__K15_A_NAME_LONGER_THAN_SIXTEEN_BYTES.
    const int n = static_cast<int>((*random)() % static_cast<unsigned>(distinct));
    std::string key = "K" + std::to_string(n);
    if (n % 3 == 0)
        key += "_A_NAME_LONGER_THAN_SIXTEEN_BYTES";
    if (n % 5 == 0)
        key = "A_PREFIX_OF_TWENTY__" + key;
    if (n % 7 == 0)
        key = "\xA0" + key;
    return key;
}

// Random sequences of inserts (with and without replacement), removals by
// destruction and by unlink, lookups and walks, checked step by step against
// a sorted map of the same keys.
TEST_F(NameTreeTest, RandomSequencesAgreeWithASortedMap)
{
    // Few distinct keys make taken names and removals frequent; many let the tree grow. The seed
    // is the same number, so each sequence repeats from run to run.
    for (const int distinct : {5, 40, 300, 3000}) {
        std::mt19937 random(static_cast<unsigned>(distinct));
        name_tree tree;
        std::map<std::string, tree_node*> model;
        for (int step = 0; step < 20000; ++step) {
            const std::string key = random_key(&random, distinct);
            const auto in_model = model.find(key);
            // Of ten values, 0 to 3 insert (1 and 3 with replacement), 4 and 5 destroy through the
            // link, 6 unlinks, 7 and 8 look up, and 9 compares a whole walk on one step in 50. A 6
            // whose key is absent falls through to the lookup.
            const unsigned action = random() % 10;
            if (action < 4) {
                const bool replace = action % 2;
                logged_node* node = new logged_node(&tree, key);
                ASSERT_EQ(insert(node, replace), in_model != model.end() ? 1u : 0u) << key;
                if (in_model == model.end() || replace) {
                    EXPECT_EQ(node->mark, nullptr);
                    // After a replacement the pointer held here until now is dangling, so the
                    // model must take the new node before the next step compares or deletes it.
                    model[key] = node;
                } else {
                    EXPECT_EQ(node->mark, UNLINKED);
                    delete node;
                }
            } else if (action < 6) {
                tree_node** link = find_link(&tree, key.c_str());
                ASSERT_EQ(*link, in_model == model.end() ? nullptr : in_model->second) << key;
                if (*link) {
                    delete *link;
                    model.erase(in_model);
                }
            } else if (action < 7 && in_model != model.end()) {
                tree_node* node = in_model->second;
                unlink(node);
                EXPECT_EQ(node->mark, UNLINKED);
                delete node;
                model.erase(in_model);
            } else if (action < 9) {
                ASSERT_EQ(*find_link(&tree, key.c_str()), in_model == model.end() ? nullptr : in_model->second)
                    << key;
            } else if (step % 50 == 9) {
                names expected;
                for (const auto& entry : model)
                    expected.push_back(entry.first);
                ASSERT_EQ(walk_order(&tree), expected) << "step " << step;
                for (const auto& entry : model)
                    ASSERT_EQ(*find_link(&tree, entry.first.c_str()), entry.second) << entry.first;
            }
            ASSERT_EQ(tree.count, model.size());
        }
        // Zeroed after the random steps, so that the count covers just the nodes clear_table
        // destroys.
        destroyed_count = 0;
        const size_t left = model.size();
        clear_table(&tree);
        EXPECT_EQ(destroyed_count, left);
    }
}

// Tables as large as headers make them, in the orders they define names.
constexpr int LARGE = 100000;

// Zero padding makes byte order equal to numeric order, which the walk check relies on: 12345
// gives BLOCK0123_REG45_FIELD.
std::string large_name(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "BLOCK%04d_REG%02d_FIELD", i / 100, i % 100);
    return name;
}

int walk_position = 0;
bool walk_in_order = true;
int16_t check_large_visit(tree_node* node)
{
    // The name at each position must be the one made from that number. The position advances after
    // a mismatch too, so at the end it is the number of nodes visited.
    if (large_name(walk_position++) != node->key)
        walk_in_order = false;
    return 0;
}

TEST_F(NameTreeTest, LargeTablesInEveryOrderWalkInOrderAndDestroyEveryNode)
{
    std::vector<int> ascending(LARGE);
    for (int i = 0; i < LARGE; ++i)
        ascending[i] = i;
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    std::vector<int> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::vector<int>* order : {&ascending, &descending, &shuffled}) {
        destroyed_count = 0;
        {
            name_tree large;
            for (int i : *order)
                insert(new logged_node(&large, large_name(i)), false);
            delete *find_link(&large, large_name(LARGE / 2).c_str());
            EXPECT_EQ(*find_link(&large, large_name(LARGE / 2).c_str()), nullptr);
            insert(new logged_node(&large, large_name(LARGE / 2)), false);
            for (int i = 0; i < LARGE; i += 997)
                ASSERT_NE(*find_link(&large, large_name(i).c_str()), nullptr) << i;
            walk_position = 0;
            walk_in_order = true;
            EXPECT_EQ(walk(&large, check_large_visit), 0);
            EXPECT_EQ(walk_position, LARGE);
            EXPECT_TRUE(walk_in_order);
            // Drops the one destruction made by the delete above. The name was inserted again, so
            // the table's destructor must account for exactly LARGE nodes.
            destroyed_count = 0;
        }
        EXPECT_EQ(destroyed_count, static_cast<size_t>(LARGE));
    }
}


// Lookups in the order of definition, against it, and in no order, over a
// table whose entries change under them: names removed (also the one just
// found), removed names put back (after the others, past a growth of the
// table that drops the removed entries), names never defined in between.
// Every lookup finds exactly what a sorted map holds.
TEST_F(NameTreeTest, LookupsInAnyOrderFindWhatTheTableHoldsAsItChanges)
{
    constexpr int COUNT = 3000;
    auto name = [](int i) { return "N" + std::to_string(i); };
    name_tree table;
    std::map<std::string, tree_node*> model;
    for (int i = 0; i < COUNT; ++i) {
        tree_node* node = new logged_node(&table, name(i));
        insert(node, false);
        model[name(i)] = node;
    }
    auto check = [&](int i) {
        const std::string key = i < COUNT ? name(i) : "missing" + std::to_string(i);
        const auto in_model = model.find(key);
        ASSERT_EQ(*find_link(&table, key.c_str()), in_model == model.end() ? nullptr : in_model->second) << key;
    };
    auto remove = [&](int i) {
        delete model[name(i)];
        model.erase(name(i));
    };
    for (int i = 0; i < COUNT; i += 7)
        remove(i);
    for (int i = 0; i < COUNT; ++i)
        check(i);
    for (int i = COUNT - 1; i >= 0; --i) {
        check(i);
        if (i % 5 == 0)
            check(COUNT + i);
    }
    // Each name found is removed at once, and the next looked up after it.
    for (int i = 1; i < COUNT; i += 2) {
        check(i);
        if (model.count(name(i)))
            remove(i);
        check(i);
        check(i + 1 < COUNT ? i + 1 : 0);
    }
    // The removed names come back as new entries, enough of them to grow the
    // table, and the lookups go on in order through old and new entries.
    for (int i = 0; i < COUNT; ++i) {
        if (!model.count(name(i))) {
            tree_node* node = new logged_node(&table, name(i));
            insert(node, false);
            model[name(i)] = node;
        }
        check(i);
        check(COUNT - 1 - i);
    }
    std::mt19937 random(11);
    for (int n = 0; n < 3 * COUNT; ++n) {
        const int i = static_cast<int>(random() % COUNT);
        check(i);
        check(i + 1 < COUNT ? i + 1 : i);
    }
}

std::vector<std::string> visited_keys;
int16_t record_key_visit(tree_node* node)
{
    visited_keys.push_back(node->key);
    return 0;
}

// Short names that count up, defined in the order they count (C0, C1, ...):
// in byte order their runs by length interleave, an order that the walk's
// sort must put right without help from the order of definition.
TEST_F(NameTreeTest, CountingNamesInTheirOwnOrderWalkInByteOrder)
{
    names keys;
    for (int i = 0; i < LARGE; ++i)
        keys.push_back("C" + std::to_string(i));
    name_tree table;
    for (const std::string& key : keys)
        insert(new logged_node(&table, key), false);
    std::sort(keys.begin(), keys.end());
    visited_keys.clear();
    EXPECT_EQ(walk(&table, record_key_visit), 0);
    EXPECT_EQ(visited_keys, keys);
}

}  // namespace
