// The hash of names against a std::map: nodes added, found, replaced and
// removed, in a table that grows from its smallest size, with names that end
// inside their 16-byte heads and names that go on past them (sharing those
// 16 bytes, so only the rest tells them apart).
#include "fusedec/macrotab/name_hash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fusedec/macrotab/name_tree.h"

namespace {

struct hash_fixture {
    name_tree owner;  // the nodes' table; they never enter it
    name_hash table;
    std::map<std::string, tree_node*> expected;
    std::vector<tree_node*> nodes;

    ~hash_fixture()
    {
        for (tree_node* node : nodes)
            delete node;
    }

    tree_node* make(const std::string& name)
    {
        nodes.push_back(new tree_node(&owner, strdup(name.c_str())));
        return nodes.back();
    }

    static uint64_t hash_of(const std::string& name)
    {
        return key_hash(head_of(name.c_str()), name.c_str());
    }

    void add(const std::string& name)
    {
        tree_node* node = make(name);
        hash_add(&table, head_of(name.c_str()), hash_of(name), node);
        expected[name] = node;
    }

    tree_node* find(const std::string& name) const
    {
        const hash_slot* slot = hash_find(&table, head_of(name.c_str()), name.c_str(), hash_of(name));
        return slot ? slot->node : nullptr;
    }
};

std::vector<std::string> test_names(size_t count)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0: names.push_back("N" + std::to_string(i)); break;
        case 1: names.push_back("PERIPHERAL_CONTROL_" + std::to_string(i)); break;
        default: names.push_back("ABCDEFGHIJKLMNOP" + std::string(i % 7, 'x') + std::to_string(i)); break;
        }
    }
    return names;
}

TEST(NameHashTest, FindsWhatWasAddedReplacedAndNotRemoved)
{
    hash_fixture f;
    hash_make(&f.table, 1);
    const std::vector<std::string> names = test_names(5000);
    for (const std::string& name : names)
        f.add(name);
    std::mt19937 random(7);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[random() % names.size()];
        auto entry = f.expected.find(name);
        if (entry == f.expected.end())
            continue;
        if (i % 3 == 0) {
            tree_node* fresh = f.make(name);
            hash_replace(&f.table, f.hash_of(name), entry->second, fresh);
            entry->second = fresh;
        } else {
            hash_remove(&f.table, f.hash_of(name), entry->second);
            f.expected.erase(entry);
        }
    }
    EXPECT_EQ(f.table.count, f.expected.size());
    for (const std::string& name : names) {
        auto entry = f.expected.find(name);
        EXPECT_EQ(f.find(name), entry == f.expected.end() ? nullptr : entry->second) << name;
    }
    // Names that share a head, or a hash's slot, with those held.
    for (const char* other : {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPx", "N", "N50000", "PERIPHERAL_CONTROL_"})
        EXPECT_EQ(f.find(other), nullptr) << other;
}

TEST(NameHashTest, EmptiedTableFindsNothingAndIsMadeAgain)
{
    hash_fixture f;
    hash_make(&f.table, 100);
    f.add("CLK");
    f.add("ABCDEFGHIJKLMNOPQ");
    ASSERT_NE(f.find("CLK"), nullptr);
    hash_clear(&f.table);
    EXPECT_EQ(f.table.slots, nullptr);
    EXPECT_EQ(f.table.count, 0u);
    hash_make(&f.table, 1);
    EXPECT_EQ(f.find("CLK"), nullptr);
    f.add("CLK");
    EXPECT_EQ(f.find("CLK"), f.expected["CLK"]);
}

}  // namespace
