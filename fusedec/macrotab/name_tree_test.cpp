// Tests of the name_tree container: order, insertion with and without
// replacement, removal with its spine join, the walk and destruction,
// including trees as deep as they are large.
#include "fusedec/macrotab/name_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A record that logs its destruction, so tests can see each one destroyed once.
std::vector<std::string> destroyed;
size_t destroyed_count = 0;

struct logged_node : tree_node {
    logged_node(name_tree* table, const char* name) : tree_node(table, strdup(name)) {}
    ~logged_node() override
    {
        ++destroyed_count;
        destroyed.push_back(key);
    }
};

// A record that only counts, for the large trees.
struct counted_node : tree_node {
    counted_node(name_tree* table, char* name) : tree_node(table, name) {}
    ~counted_node() override { ++destroyed_count; }
};

// The shape of a subtree, as key(left,right) with '-' for an empty link.
std::string shape(const tree_node* node)
{
    if (!node)
        return "-";
    if (!node->left && !node->right)
        return node->key;
    return std::string(node->key) + "(" + shape(node->left) + "," + shape(node->right) + ")";
}

std::vector<std::string> visited;
int16_t record_visit(tree_node* node)
{
    visited.push_back(node->key);
    return 0;
}

std::string walk_order(name_tree* table)
{
    visited.clear();
    walk(table, table->root, record_visit);
    std::string order;
    for (const std::string& key : visited)
        order += key + " ";
    return order;
}

class NameTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        destroyed.clear();
        destroyed_count = 0;
    }

    logged_node* add(const char* name)
    {
        logged_node* node = new logged_node(&table, name);
        EXPECT_EQ(insert(node, false), 0u) << name;
        return node;
    }

    void add_all(const char* names)
    {
        for (const char* p = names; *p; ++p) {
            const char name[2] = {*p, '\0'};
            add(name);
        }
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

TEST_F(NameTreeTest, EmptyTableFindsTheRootLinkAndWalksNothing)
{
    EXPECT_EQ(find_link(&table, "X"), &table.root);
    EXPECT_EQ(*find_link(&table, "X"), nullptr);
    EXPECT_EQ(walk_order(&table), "");
}

TEST_F(NameTreeTest, NewNodeStartsUnlinkedAndDestroysAlone)
{
    logged_node* node = new logged_node(&table, "A");
    EXPECT_EQ(node->owner, &table);
    EXPECT_EQ(node->left, UNLINKED);
    EXPECT_EQ(node->right, UNLINKED);
    delete node;
    EXPECT_EQ(table.root, nullptr);
    EXPECT_EQ(destroyed, std::vector<std::string>{"A"});
}

TEST_F(NameTreeTest, InsertBuildsASearchTreeAndFindsEveryKey)
{
    add_all("MFTAHPX");
    EXPECT_EQ(shape(table.root), "M(F(A,H),T(P,X))");
    for (const char* name : {"M", "F", "T", "A", "H", "P", "X"}) {
        tree_node** link = find_link(&table, name);
        ASSERT_NE(*link, nullptr) << name;
        EXPECT_STREQ((*link)->key, name);
    }
    // A missing key gives the empty link where it would be attached.
    tree_node** link = find_link(&table, "B");
    EXPECT_EQ(*link, nullptr);
    EXPECT_EQ(link, &(*find_link(&table, "A"))->right);
}

TEST_F(NameTreeTest, InsertOfATakenKeyWithoutReplaceLeavesTheTable)
{
    add_all("MFT");
    logged_node* original = static_cast<logged_node*>(*find_link(&table, "F"));
    logged_node* second = new logged_node(&table, "F");
    EXPECT_EQ(insert(second, false), 1u);
    EXPECT_EQ(second->left, UNLINKED);
    EXPECT_EQ(*find_link(&table, "F"), original);
    delete second;
    EXPECT_EQ(destroyed, std::vector<std::string>{"F"});
    EXPECT_EQ(shape(table.root), "M(F,T)");
    EXPECT_EQ(*find_link(&table, "F"), original);
}

TEST_F(NameTreeTest, ReplacingInsertTakesTheOldPlaceAndDestroysTheOldOnce)
{
    add_all("MFTAHPX");
    tree_node* old = *find_link(&table, "T");
    logged_node* fresh = new logged_node(&table, "T");
    EXPECT_EQ(insert(fresh, true), 1u);
    EXPECT_EQ(destroyed, std::vector<std::string>{"T"});
    EXPECT_EQ(*find_link(&table, "T"), fresh);
    EXPECT_NE(static_cast<tree_node*>(fresh), old);
    EXPECT_EQ(shape(table.root), "M(F(A,H),T(P,X))");
    EXPECT_EQ(walk_order(&table), "A F H M P T X ");
}

TEST_F(NameTreeTest, UnlinkKeepsTheOrderOfTheOthers)
{
    struct row {
        const char* inserted;
        const char* removed;
        const char* shape_after;
        const char* order_after;
    };
    const row rows[] = {
        // A leaf, a node with one subtree on each side, the root.
        {"MFTAHPX", "A", "M(F(-,H),T(P,X))", "F H M P T X "},
        {"MFTH", "F", "M(H,T)", "H M T "},
        {"MFTP", "T", "M(F,P)", "F M P "},
        {"MT", "M", "T", "T "},
        // Two subtrees: the left spine ends first, so F takes M's place.
        {"MFTAHPX", "M", "F(A,H(-,T(P,X)))", "A F H P T X "},
        // The right subtree's facing spine ends first: T takes M's place.
        {"MFTHIP", "M", "T(P(F(-,H(-,I)),-),-)", "F H I P T "},
        // Spines of equal length: the left subtree's top takes the place and
        // the right subtree hangs below the end of its right spine.
        {"MFTHP", "M", "F(-,H(-,T(P,-)))", "F H P T "},
    };
    for (const row& r : rows) {
        name_tree local;
        for (const char* p = r.inserted; *p; ++p) {
            const char name[2] = {*p, '\0'};
            insert(new logged_node(&local, name), false);
        }
        destroyed.clear();
        delete *find_link(&local, r.removed);
        EXPECT_EQ(destroyed, std::vector<std::string>{r.removed}) << r.inserted;
        EXPECT_EQ(shape(local.root), r.shape_after) << r.inserted << " less " << r.removed;
        EXPECT_EQ(walk_order(&local), r.order_after) << r.inserted << " less " << r.removed;
        EXPECT_EQ(*find_link(&local, r.removed), nullptr);
    }
}

TEST_F(NameTreeTest, UnlinkOfANodeOutOfTheTableDoesNothing)
{
    add_all("MFT");
    logged_node* outsider = new logged_node(&table, "F");
    unlink(outsider);
    EXPECT_EQ(shape(table.root), "M(F,T)");
    tree_node* inside = *find_link(&table, "F");
    unlink(inside);
    EXPECT_EQ(inside->left, UNLINKED);
    EXPECT_EQ(shape(table.root), "M(-,T)");
    unlink(inside);
    EXPECT_EQ(shape(table.root), "M(-,T)");
    delete inside;
    delete outsider;
    EXPECT_EQ(shape(table.root), "M(-,T)");
}

std::vector<std::string> visits_until_stop;
int16_t stop_at_h(tree_node* node)
{
    visits_until_stop.push_back(node->key);
    return std::strcmp(node->key, "H") == 0;
}

TEST_F(NameTreeTest, WalkStopsAtTheFirstNonzeroVisit)
{
    add_all("MFTAHPX");
    visits_until_stop.clear();
    EXPECT_EQ(walk(&table, table.root, stop_at_h), 1);
    EXPECT_EQ(visits_until_stop, (std::vector<std::string>{"A", "F", "H"}));
    EXPECT_EQ(walk(&table, nullptr, stop_at_h), 0);
    EXPECT_EQ(walk(&table, table.root, record_visit), 0);
}

// A visit may destroy the node it is given: the walk took its right link first.
int16_t destroy_visited(tree_node* node)
{
    delete node;
    return 0;
}

TEST_F(NameTreeTest, WalkSurvivesAVisitThatDestroysTheNode)
{
    add_all("MFTAHPX");
    EXPECT_EQ(walk(&table, table.root, destroy_visited), 0);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "F", "H", "M", "P", "T", "X"}));
    EXPECT_EQ(table.root, nullptr);
}

TEST_F(NameTreeTest, DestroyingTheTableDestroysEachNodeOnceChildrenFirst)
{
    {
        name_tree local;
        for (const char* name : {"M", "F", "T", "A", "H", "P", "X", "G"})
            insert(new logged_node(&local, name), false);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "G", "H", "F", "P", "X", "T", "M"}));
}

TEST_F(NameTreeTest, DestroySubtreeClearsItsLinkAndLeavesTheRest)
{
    add_all("MFTAHPX");
    destroy_subtree(&table, &table.root->left);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "H", "F"}));
    EXPECT_EQ(shape(table.root), "M(-,T(P,X))");
    destroy_subtree(&table, &table.root);
    EXPECT_EQ(table.root, nullptr);
    EXPECT_EQ(destroyed.size(), 7u);
}

TEST_F(NameTreeTest, DestroySubtreeOfAnUnlinkedNodeDestroysOnlyIt)
{
    tree_node* loose = new logged_node(&table, "L");
    destroy_subtree(&table, &loose);
    EXPECT_EQ(loose, nullptr);
    EXPECT_EQ(destroyed, std::vector<std::string>{"L"});
}

// Chains as long as the tree is large: names inserted in ascending order give
// a chain of right links, descending order a chain of left links.
constexpr int CHAIN_LENGTH = 100000;

char* chain_name(int i)
{
    char* name = static_cast<char*>(std::malloc(16));
    std::snprintf(name, 16, "N%06d", i);
    return name;
}

void build_chain(name_tree* table, bool ascending)
{
    for (int i = 0; i < CHAIN_LENGTH; ++i)
        insert(new counted_node(table, chain_name(ascending ? i : CHAIN_LENGTH - 1 - i)), false);
}

int walk_position = 0;
bool walk_in_order = true;
int16_t check_chain_visit(tree_node* node)
{
    char expected[16];
    std::snprintf(expected, sizeof expected, "N%06d", walk_position++);
    if (std::strcmp(node->key, expected) != 0)
        walk_in_order = false;
    return 0;
}

TEST_F(NameTreeTest, ChainsAsDeepAsTheyAreLongWalkAndDestroy)
{
    for (bool ascending : {true, false}) {
        destroyed_count = 0;
        {
            name_tree chain;
            build_chain(&chain, ascending);
            walk_position = 0;
            walk_in_order = true;
            EXPECT_EQ(walk(&chain, chain.root, check_chain_visit), 0);
            EXPECT_EQ(walk_position, CHAIN_LENGTH);
            EXPECT_TRUE(walk_in_order) << (ascending ? "ascending" : "descending");
        }
        EXPECT_EQ(destroyed_count, static_cast<size_t>(CHAIN_LENGTH));
    }
}

TEST_F(NameTreeTest, RemovingFromTheMiddleOfAChainKeepsItWhole)
{
    name_tree chain;
    build_chain(&chain, true);
    delete *find_link(&chain, "N050000");
    EXPECT_EQ(*find_link(&chain, "N050000"), nullptr);
    ASSERT_NE(*find_link(&chain, "N050001"), nullptr);
    ASSERT_NE(*find_link(&chain, "N099999"), nullptr);
    destroyed_count = 0;
    destroy_subtree(&chain, &chain.root);
    EXPECT_EQ(destroyed_count, static_cast<size_t>(CHAIN_LENGTH - 1));
}

}  // namespace
