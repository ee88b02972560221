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

#include "fusedec/macrotab/key_head.h"
#include "fusedec/macrotab/name_hash.h"
#include "fusedec/preproc/grow_buffer.h"

struct tree_node;
struct index_leaf;

struct leaf_ref {
    key_head first;     // the head of the leaf's first key
    index_leaf* leaf;
};

constexpr size_t RECENT_SLOTS = 256;

struct recent_node {
    uint64_t hash;    // of the node's key (key_hash)
    tree_node* node;  // null for an empty slot
};

struct name_index {
    grow_buffer<leaf_ref> leaves;  // the leaves in key order, none empty
    size_t size = 0;               // entries in all the leaves
    // The leaves the last two searches ended in: names defined or looked up
    // in order (one run, or two runs taken in turns) land in one of them
    // again, and then the leaves need no search.
    size_t recent_leaves[2] = {};
    uint32_t recent_misses = 0;  // searches in a row that landed in none of them
    // Nodes found lately, each in the slot of a hash of its key: the names a
    // header uses over and over (those of its function-like macros) are
    // found again without a search.
    recent_node recent[RECENT_SLOTS] = {};
    // Each entry tells whether its node has a right child, so that an
    // insertion finds its link without reading the node just below it,
    // which for names in no order is a miss in the cache. Insertions and
    // replacing insertions keep this; the first removal ends it, and a
    // cleared index starts it again.
    bool knows_right_links = true;
    // Lookups whose leaf was none of the recent ones; once they are many,
    // the hash of names is made and answers lookups from then on.
    size_t scattered_lookups = 0;
    name_hash names;

    name_index() = default;
    ~name_index();
    name_index(const name_index&) = delete;
    name_index& operator=(const name_index&) = delete;
};

// What the index knows of a key: the node that has it, or, for a key that
// is not in the index, the nodes just below and just above it, and where it
// would go.
struct index_place {
    size_t leaf;        // a leaf, or 0 in an empty index
    size_t slot;        // the key's entry or the first one above it, or the leaf's count
    tree_node* node;    // the node with the key, or null
    tree_node* below;   // when node is null: the node just below the key, or null
    tree_node* above;   // when node is null: the node just above the key, or null
    int8_t below_right; // whether below has a right child: 1 or 0, or -1 when the index cannot tell
    key_head head;      // of the key
    tree_node** home;   // when found through the hash of names: the node's home; else null
};

// The place of a key, for an insertion.
index_place index_locate(name_index* index, const char* key);

// The place of a key, for a lookup: a node found lately, then one in the
// hash of names once that is made, comes at once (with leaf and slot 0);
// any other place comes from the leaves, which alone give a missing key's
// neighbours.
index_place index_lookup(name_index* index, const char* key);

// A position in the index: the slot-th entry of the leaf-th leaf.
struct index_cursor {
    size_t leaf = 0;
    size_t slot = 0;
};

// The node at the cursor, the cursor first moved on to the next leaf when it
// stands past the end of one; null past the last entry.
tree_node* index_node_at(const name_index* index, index_cursor* cursor);

// Adds a node whose key is not in the index yet, at the place that
// index_locate gave for its key with no change to the index since.
void index_add(name_index* index, index_place place, tree_node* node);

// Notes that the node just below the place, given by index_locate with no
// change to the index since, now has a right child.
void index_mark_right_link(name_index* index, const index_place& place);

// Notes that a node of the index has moved in the tree: its home changed.
void index_rehome(name_index* index, const tree_node* node);

// Puts fresh in the entries of old, which has the same key.
void index_replace(name_index* index, const tree_node* old, tree_node* fresh);

// Takes a node out; a node that is not in the index is left alone.
void index_remove(name_index* index, const tree_node* node);

// Empties the index.
void index_clear(name_index* index);
