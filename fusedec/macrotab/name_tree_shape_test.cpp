// The shape of a name_tree after long random sequences of insertions,
// replacing insertions, refused insertions and removals, in every order in
// which headers define names, against a reference tree that the plain
// algorithms build: a search from the root for every lookup, a new node
// attached where that search ends, the spine join for every removal. The
// table's index may find links another way, but the tree must come out the
// same node by node, and every find_link must give the very link that a
// search from the root gives.
#include "fusedec/macrotab/name_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

int records_alive = 0;

// A record that knows which insertion made it, so a replaced record and its
// successor can be told apart.
struct serial_node : tree_node {
    int serial;
    serial_node(name_tree* table, const std::string& name, int serial_number)
        : tree_node(table, strdup(name.c_str())), serial(serial_number)
    {
        ++records_alive;
    }
    ~serial_node() override { --records_alive; }
};

// The reference: the plain algorithms on plain nodes, with no index.
struct plain_node {
    std::string key;
    int serial;
    plain_node* left = nullptr;
    plain_node* right = nullptr;
};

int order_of(const std::string& a, const std::string& b)
{
    const int order = std::strcmp(a.c_str(), b.c_str());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

struct plain_tree {
    plain_node* root = nullptr;
    std::vector<std::unique_ptr<plain_node>> storage;

    plain_node** find_link(const std::string& key)
    {
        plain_node** link = &root;
        while (*link) {
            const int order = order_of(key, (*link)->key);
            if (order == 0)
                break;
            link = order > 0 ? &(*link)->right : &(*link)->left;
        }
        return link;
    }

    // 1 when the key was there already, as insert gives.
    int insert(const std::string& key, int serial, bool replace)
    {
        plain_node** link = find_link(key);
        if (*link && !replace)
            return 1;
        storage.push_back(std::make_unique<plain_node>(plain_node{key, serial}));
        plain_node* node = storage.back().get();
        const int present = *link ? 1 : 0;
        if (*link) {
            node->left = (*link)->left;
            node->right = (*link)->right;
        }
        *link = node;
        return present;
    }

    void remove(const std::string& key)
    {
        plain_node** link = find_link(key);
        if (!*link)
            return;
        plain_node* lower = (*link)->left;
        plain_node* upper = (*link)->right;
        if (!lower || !upper) {
            *link = lower ? lower : upper;
            return;
        }
        for (plain_node *t = lower, *s = upper;;) {
            if (!t->right) {
                t->right = upper;
                *link = lower;
                return;
            }
            t = t->right;
            if (!s->left) {
                s->left = lower;
                *link = upper;
                return;
            }
            s = s->left;
        }
    }
};

// The link a search from the root of the real tree ends at.
tree_node** searched_link(name_tree* table, const char* key)
{
    tree_node** link = &table->root;
    while (*link) {
        const int16_t order = (*link)->compare(key);
        if (order == 0)
            break;
        link = order > 0 ? &(*link)->right : &(*link)->left;
    }
    return link;
}

// Node by node: the same key, the same record, the same children. Returns
// the first difference, or an empty text.
std::string shape_difference(const tree_node* real, const plain_node* plain)
{
    std::vector<std::pair<const tree_node*, const plain_node*>> pending{{real, plain}};
    while (!pending.empty()) {
        const auto [r, p] = pending.back();
        pending.pop_back();
        if (!r != !p)
            return std::string("a node against none at ") + (r ? r->key : p->key.c_str());
        if (!r)
            continue;
        const int serial = static_cast<const serial_node*>(r)->serial;
        if (r->key != p->key || serial != p->serial)
            return "node " + std::string(r->key) + " #" + std::to_string(serial) + " against " + p->key +
                   " #" + std::to_string(p->serial);
        if (r->left == UNLINKED)
            return std::string("an unlinked node in the tree: ") + r->key;
        pending.emplace_back(r->left, p->left);
        pending.emplace_back(r->right, p->right);
    }
    return "";
}

std::vector<std::string> walked;
int16_t note_walk(tree_node* node)
{
    walked.push_back(node->key);
    return 0;
}

std::vector<std::string> in_order(const plain_node* root)
{
    std::vector<std::string> keys;
    std::vector<const plain_node*> pending;
    for (const plain_node* node = root; node || !pending.empty();) {
        for (; node; node = node->left)
            pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        keys.push_back(node->key);
        node = node->right;
    }
    return keys;
}

// Names of every kind the index tells apart: register names (unique in
// their first 16 bytes), names that share a long prefix (equal there),
// short names, bytes from 0x80 up, case, and names that are prefixes of
// others, some ending just before, at and after the 16th byte.
std::vector<std::string> sorted_names(size_t count)
{
    std::vector<std::string> names = {"", "CLK", "CLK2", "Z", "_", "a", "\x80", "\xff\xff",
                                      "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ",
                                      "ABCDEFGHIJKLMNOPA", "ABCDEFGHIJKLMNOP\x90"};
    for (size_t i = 0; names.size() < count; ++i) {
        char name[48];
        switch (i % 4) {
        case 0: std::snprintf(name, sizeof name, "BLOCK%04zu_REG%02zu_FIELD", i / 100, i % 100); break;
        case 1: std::snprintf(name, sizeof name, "PERIPHERAL_CONTROL_%zu", i); break;
        case 2: std::snprintf(name, sizeof name, "%c%zu", i % 3 ? 'k' : 'K', i); break;
        default: std::snprintf(name, sizeof name, "\xb0name%zu", i); break;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return order_of(a, b) < 0;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

enum class order_kind { shuffled, ascending, descending, sorted_blocks, interleaved };

std::vector<std::string> in_definition_order(std::vector<std::string> names, order_kind kind, std::mt19937& random)
{
    switch (kind) {
    case order_kind::shuffled:
        std::shuffle(names.begin(), names.end(), random);
        break;
    case order_kind::ascending:
        break;
    case order_kind::descending:
        std::reverse(names.begin(), names.end());
        break;
    case order_kind::sorted_blocks: {
        constexpr size_t BLOCK = 50;
        std::vector<std::vector<std::string>> blocks;
        for (size_t i = 0; i < names.size(); i += BLOCK)
            blocks.emplace_back(names.begin() + i, names.begin() + std::min(names.size(), i + BLOCK));
        std::shuffle(blocks.begin(), blocks.end(), random);
        names.clear();
        for (const auto& block : blocks)
            names.insert(names.end(), block.begin(), block.end());
        break;
    }
    case order_kind::interleaved: {
        // The lower and the upper half, each ascending, taken in turn.
        std::vector<std::string> mixed;
        const size_t half = names.size() / 2;
        for (size_t i = 0; i < half || half + i < names.size(); ++i) {
            if (i < half)
                mixed.push_back(names[i]);
            if (half + i < names.size())
                mixed.push_back(names[half + i]);
        }
        names = mixed;
        break;
    }
    }
    return names;
}

struct shape_case {
    const char* label;
    order_kind kind;
    unsigned seed;
    // Whether the sequence removes names; the index keeps more of what it
    // knows of the tree while nothing has been removed.
    bool removes = true;
};

class NameTreeShapeTest : public testing::TestWithParam<shape_case> {};

TEST_P(NameTreeShapeTest, EverySequenceGivesThePlainAlgorithmsTree)
{
    const shape_case& c = GetParam();
    std::mt19937 random(c.seed);
    const std::vector<std::string> names = sorted_names(1500);
    const std::vector<std::string> sequence = in_definition_order(names, c.kind, random);
    records_alive = 0;
    int serial = 0;
    {
        name_tree table;
        plain_tree plain;
        std::vector<std::string> defined;  // may hold names removed since
        auto check = [&](const std::string& after) {
            ASSERT_EQ(shape_difference(table.root, plain.root), "") << c.label << ", after " << after;
            walked.clear();
            walk(&table, table.root, note_walk);
            ASSERT_EQ(walked, in_order(plain.root)) << c.label << ", after " << after;
            // A walk of the whole table reads the index; one of a subtree, the tree.
            if (table.root && plain.root) {
                for (auto [sub, plain_sub] : {std::pair{table.root->left, plain.root->left},
                                              std::pair{table.root->right, plain.root->right}}) {
                    walked.clear();
                    walk(&table, sub, note_walk);
                    ASSERT_EQ(walked, in_order(plain_sub)) << c.label << ", a subtree after " << after;
                }
            }
        };
        auto probe = [&](const std::string& key) {
            ASSERT_EQ(find_link(&table, key.c_str()), searched_link(&table, key.c_str()))
                << c.label << ": find_link of " << key;
        };
        for (size_t step = 0; step < sequence.size(); ++step) {
            const std::string& name = sequence[step];
            ++serial;
            ASSERT_EQ(insert(new serial_node(&table, name, serial), false), plain.insert(name, serial, false));
            defined.push_back(name);
            // Now and then one of the other operations, on a name defined
            // before (perhaps removed since) or on one not defined yet.
            const std::string& earlier = defined[random() % defined.size()];
            const std::string& later = sequence[random() % sequence.size()];
            switch (random() % 10) {
            case 0: {
                ++serial;
                const uint16_t replaced = insert(new serial_node(&table, earlier, serial), true);
                ASSERT_EQ(replaced, plain.insert(earlier, serial, true)) << earlier;
                break;
            }
            case 1:
            case 2:
                if (!c.removes)
                    break;
                delete *find_link(&table, earlier.c_str());
                plain.remove(earlier);
                break;
            case 3: {
                // A refused insertion leaves the table as it was.
                serial_node* second = new serial_node(&table, earlier, -1);
                if (insert(second, false) == 1) {
                    EXPECT_EQ(second->left, UNLINKED);
                    delete second;
                } else {
                    second->serial = ++serial;
                    EXPECT_EQ(plain.insert(earlier, serial, false), 0) << earlier;
                }
                break;
            }
            case 4:
                probe(earlier);
                probe(later);
                probe(earlier + "_");
                probe(earlier.substr(0, earlier.size() / 2));
                break;
            default:
                break;
            }
            if (step % 97 == 0)
                check(name);
        }
        check("the whole sequence");
        // Lookups in no order: a deep table then answers them from a hash of
        // its names, which the rest of the sequence keeps up to date.
        std::vector<std::string> probes = names;
        std::shuffle(probes.begin(), probes.end(), random);
        for (const std::string& name : probes) {
            probe(name);
            probe(name + "_");
        }

        // A subtree destroyed in the middle of the tree leaves the index with
        // the rest, and the tree grows on as before.
        tree_node** link = &table.root;
        plain_node** plain_link = &plain.root;
        while (*link && (*link)->right && (*link)->left) {
            link = &(*link)->right;
            plain_link = &(*plain_link)->right;
        }
        if (*link && link != &table.root) {
            destroy_subtree(&table, link);
            *plain_link = nullptr;
        }
        for (const std::string& name : names) {
            serial_node* node = new serial_node(&table, name, ++serial);
            const uint16_t present = insert(node, false);
            ASSERT_EQ(present, plain.insert(name, serial, false)) << name;
            if (present)
                delete node;
        }
        check("a subtree destroyed and every name inserted again");
        for (size_t i = 0; i < names.size(); i += 3) {
            delete *find_link(&table, names[i].c_str());
            plain.remove(names[i]);
        }
        check("every third name removed");
        for (const std::string& name : probes)
            probe(name);
        EXPECT_GT(records_alive, 0);
    }
    EXPECT_EQ(records_alive, 0) << c.label << ": the table's destruction left records";
}

INSTANTIATE_TEST_SUITE_P(
    DefinitionOrders, NameTreeShapeTest,
    testing::Values(shape_case{"shuffled", order_kind::shuffled, 1}, shape_case{"shuffled", order_kind::shuffled, 2},
                    shape_case{"ascending", order_kind::ascending, 3},
                    shape_case{"descending", order_kind::descending, 4},
                    shape_case{"sorted blocks", order_kind::sorted_blocks, 5},
                    shape_case{"sorted blocks", order_kind::sorted_blocks, 6},
                    shape_case{"interleaved runs", order_kind::interleaved, 7},
                    shape_case{"shuffled, no removals", order_kind::shuffled, 8, false},
                    shape_case{"shuffled, no removals", order_kind::shuffled, 9, false},
                    shape_case{"ascending, no removals", order_kind::ascending, 10, false},
                    shape_case{"descending, no removals", order_kind::descending, 11, false},
                    shape_case{"sorted blocks, no removals", order_kind::sorted_blocks, 12, false},
                    shape_case{"interleaved runs, no removals", order_kind::interleaved, 13, false}),
    [](const testing::TestParamInfo<shape_case>& info) {
        std::string name = info.param.label;
        name.erase(std::remove(name.begin(), name.end(), ','), name.end());
        std::replace(name.begin(), name.end(), ' ', '_');
        return name + "_" + std::to_string(info.param.seed);
    });

}  // namespace
