// A hash of names to the nodes of a name_tree, which its index makes once a
// header looks names up in no order the index can follow (a chain of macros
// each naming the next, say): one probe replaces a search through the
// index, whose leaves such lookups meet cold. Each slot holds its name's
// head beside the node, so a name that ends inside its head is matched
// without reading the node. Open addressing with linear probing, at most
// four fifths full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fusedec/macrotab/key_head.h"

struct tree_node;

struct hash_slot {
    key_head head;     // of the node's key
    tree_node* node;   // null for an empty slot
    tree_node** home;  // the node's home: a lookup answers it without reading the node
};

struct name_hash {
    hash_slot* slots = nullptr;  // null while the hash is not made
    size_t mask = 0;             // the number of slots less one
    uint32_t shift = 64;         // a hash's top 64 - shift bits pick its slot
    size_t count = 0;            // nodes held
    bool mapped = false;         // the slots come from map_pages, not calloc

    name_hash() = default;
    ~name_hash();
    name_hash(const name_hash&) = delete;
    name_hash& operator=(const name_hash&) = delete;
};

// The hash of a key of that head: the key's bytes past the head are read
// only when it does not end inside its head.
uint64_t key_hash(const key_head& head, const char* key);

// The hash of a node's key, whose head is known: the node is read only for a
// key longer than its head.
uint64_t node_hash(const key_head& head, const tree_node* node);

// The slot of the node of that key (of that head and hash), or null.
const hash_slot* hash_find(const name_hash* table, const key_head& head, const char* key, uint64_t hash);

// Asks for the memory of the slot where a probe for the hash starts.
void hash_prefetch(const name_hash* table, uint64_t hash);

// Makes the slots, room for count nodes, if there are none.
void hash_make(name_hash* table, size_t count);

// Adds a linked node whose key (of that head and hash) the table does not hold.
void hash_add(name_hash* table, const key_head& head, uint64_t hash, tree_node* node);

// Puts fresh, a linked node of the same key, in the slot of old.
void hash_replace(name_hash* table, uint64_t hash, const tree_node* old, tree_node* fresh);

// Notes the node's home anew, after the node has moved in the tree.
void hash_rehome(name_hash* table, uint64_t hash, const tree_node* node);

// Takes the node out, if the table holds it.
void hash_remove(name_hash* table, uint64_t hash, const tree_node* node);

// Empties the table and gives its memory back: it is not made any more.
void hash_clear(name_hash* table);
