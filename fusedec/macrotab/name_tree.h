// A table of records keyed by a name text; the records derive from tree_node.
// What the rest of the program sees is an ordered table: find_link, insert
// with and without replacement, removal by destroying a record, the walk in
// ascending key order, and the destruction of every record with the table.
//
// It is one hash of records. Its slots, an open-addressing array probed
// linearly, hold the nodes; its entries hold them again in the order they
// came in, which is also the order of their memory, so that the walk and the
// clearing read them one after the other. The walk sorts the nodes when it
// starts. Invariants, which every operation keeps:
// - Each node of the table is in one slot and one entry, both with its hash,
//   the slot with the entry's number; no two nodes have equal keys; count is
//   their number. A removed node's entry holds null until the slots are made
//   anew, which drops such entries. (Numbers and slots' hashes are 32 bits:
//   far more nodes than memory holds.)
// - A node lies in the slot its hash picks (the slot's hash, scaled to the
//   number of slots) or in one after it,
//   and every slot from there to it (wrapping around) is full: a lookup
//   probes from the picked slot up to the first empty one. A removal moves
//   later nodes back into the gap it leaves, so there is no tombstone.
// - The entries, removed ones included, are at most three quarters of the
//   slots, so every probe ends; made anew, the slots are twice as many as the
//   nodes (64 at least), so a third as many inserts come before the next time.
//   Their number is any, not a power of two: the table then grows by half,
//   and its slots, whose misses a lookup waits for, fill half to three
//   quarters of their memory instead of a quarter to a half.
// - A node's mark is null while it is in its owner's table, UNLINKED while it
//   is in none (before its first insert, after an insert that found its key
//   taken, after it was replaced or removed, and while the table is cleared).
// - The table never moves or changes a record. A link from find_link (a
//   slot's or an entry's node) stays valid until the next insert or removal.
// - Keys compare as compare() says, unsigned bytes, a prefix first; the hash
//   and the walk take that as given, so no record changes what it means.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fusedec/floor/grow_buffer.h"

struct tree_node;

struct table_entry {
    tree_node* node;  // null once the node is removed
    uint64_t hash;    // of node's key
};

struct table_slot {
    tree_node* node;  // null for an empty slot
    uint32_t hash;    // the low bits of the entry's hash: they pick the slot
    uint32_t entry;   // the number of node's entry
};

struct name_tree {
    grow_buffer<table_entry> entries;  // in the order the nodes came in
    table_slot* slots;                 // slot_count of them
    size_t slot_count;
    size_t count = 0;  // nodes held
    // The entry of the node find_link found last, and whether it was beside
    // the one found before it: a guess at the next lookup, checked whole.
    size_t last_found = 0;
    bool found_in_order = false;
    // The nodes' keys lie in their records' own memory and go with them.
    const bool keys_in_records;
    table_slot no_slots = {nullptr, 0, 0};  // the slots until the first insert

    explicit name_tree(bool keys_in_records = false);
    // Destroys every node still in the table.
    ~name_tree();
    name_tree(const name_tree&) = delete;
    name_tree& operator=(const name_tree&) = delete;
};

// The mark of a node that is in no table; neither null nor any node.
inline tree_node* const UNLINKED = reinterpret_cast<tree_node*>(~static_cast<uintptr_t>(0));

// The base of every record held in a name_tree.
struct tree_node {
    name_tree* owner;  // the table the node belongs to
    tree_node* mark;   // null while in owner's table, UNLINKED while in none
    char* key;         // the name the node is ordered by

    // Takes ownership of key: a text from malloc, or, in a table whose keys
    // are in their records, a text inside the record. The node starts
    // UNLINKED.
    tree_node(name_tree* owner, char* key);

    // -1, 0 or +1 as text sorts before, equal to or after key, comparing
    // unsigned bytes.
    virtual int16_t compare(const char* text) const;

    // Takes the node out of its table if it is in it, then frees key (unless
    // it lies in the record). Every node is destroyed through delete.
    virtual ~tree_node();

    tree_node(const tree_node&) = delete;
    tree_node& operator=(const tree_node&) = delete;
};

// The link that holds the node whose key equals key, or the empty link where
// such a node would go.
tree_node** find_link(name_tree* table, const char* key);

// Links node into its owner. Returns 1 if the table already held the key:
// without replace the node stays UNLINKED and the table is unchanged; with
// replace the node takes the old node's place and the old node is destroyed.
// Returns 0 when the key was new.
uint16_t insert(tree_node* node, bool replace);

// Takes node out of its owner if it is in it, leaving it UNLINKED.
void unlink(tree_node* node);

// Visits every node of the table in ascending key order; a visit that returns
// nonzero stops the walk. A visit may destroy the node it is given, and no
// other. Returns 1 if a visit stopped the walk, else 0.
using visit_fn = int16_t (*)(tree_node* node);
int16_t walk(name_tree* table, visit_fn visit);

// Destroys every node of the table, which is then as when it was made.
void clear_table(name_tree* table);
