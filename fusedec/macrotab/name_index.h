// The index of a name_tree, kept beside the tree so that a name's place is
// found without walking the tree. The tree is never rebalanced, and names
// defined in order (the rule in generated headers) make it one long chain;
// the index stays shallow whatever the order. It gives the node of a name
// that is in the table, and for one that is not, the nodes just below and
// above it. It holds the nodes in ascending key order in leaves of sorted
// entries, each entry carrying the first bytes of its key, so most
// comparisons touch neither the node nor its key text. The order is that of
// tree_node::compare: unsigned bytes, a prefix first.
#pragma once

#include <cstddef>
#include <cstdint>

struct tree_node;
struct leaf_ref;

struct name_index {
    leaf_ref* leaves = nullptr;  // the leaves in key order, none empty
    size_t leaf_count = 0;
    size_t leaf_capacity = 0;

    name_index() = default;
    ~name_index();
    name_index(const name_index&) = delete;
    name_index& operator=(const name_index&) = delete;
};

// Where a key is in the index, or where it would go.
struct index_place {
    size_t leaf;  // a leaf, or 0 in an empty index
    size_t slot;  // the key's entry or the first one above it, or the leaf's count
    bool found;   // whether the slot holds the key
};

index_place index_locate(const name_index* index, const char* key);

// The node of a found place.
tree_node* index_node(const name_index* index, index_place place);

// The nodes just below and just above the key of a place that was not
// found; null where there is none.
tree_node* index_below(const name_index* index, index_place place);
tree_node* index_above(const name_index* index, index_place place);

// Adds a node whose key is not in the index yet, at the place that
// index_locate gave for its key with no change to the index since.
void index_add(name_index* index, index_place place, tree_node* node);

// Puts fresh in the entries of old, which has the same key.
void index_replace(name_index* index, const tree_node* old, tree_node* fresh);

// Takes a node out; a node that is not in the index is left alone.
void index_remove(name_index* index, const tree_node* node);

// Empties the index.
void index_clear(name_index* index);
