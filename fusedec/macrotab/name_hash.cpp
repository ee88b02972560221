// The hash of names to nodes: open addressing, linear probing, and removal
// by shifting the slots after a hole back into it, so no marks of removed
// nodes pile up.
#include "fusedec/macrotab/name_hash.h"

#include <cstdlib>
#include <cstring>

#include "fusedec/frontend/platform.h"
#include "fusedec/macrotab/name_tree.h"
#include "fusedec/preproc/text_helpers.h"

namespace {

constexpr uint32_t FIRST_SLOT_BITS = 10;

// The table is kept at most four fifths full. A fuller table is smaller, so
// more of it stays in the cache, which for the lookups of a long chain of
// macros gains more than its longer probes cost: with two slots to a cache
// line, a probe mostly stays in the line where it starts.
constexpr size_t LOAD_PARTS = 4;
constexpr size_t SLOT_PARTS = 5;

constexpr uint64_t MIX = 0x9e3779b97f4a7c15u;

}  // namespace

name_hash::~name_hash()
{
    hash_clear(this);
}

uint64_t key_hash(const key_head& head, const char* key)
{
    uint64_t hash = (head.high * MIX) ^ head.low;
    if (!head_is_whole(head)) {
        // FNV-1a over the bytes past the head.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key) + HEAD_BYTES; *p; ++p)
            hash = (hash ^ *p) * 1099511628211u;
    }
    hash *= MIX;
    return hash ^ hash >> 29;
}

uint64_t node_hash(const key_head& head, const tree_node* node)
{
    return key_hash(head, head_is_whole(head) ? nullptr : node->key);
}

// The slot where a probe for the hash starts: the hash's top bits.
static size_t home_slot(const name_hash* table, uint64_t hash)
{
    return static_cast<size_t>(hash >> table->shift);
}

const hash_slot* hash_find(const name_hash* table, const key_head& head, const char* key, uint64_t hash)
{
    for (size_t i = home_slot(table, hash);; i = (i + 1) & table->mask) {
        const hash_slot& slot = table->slots[i];
        if (!slot.node)
            return nullptr;
        if (same_head(slot.head, head) &&
            (head_is_whole(head) || std::strcmp(slot.node->key + HEAD_BYTES, key + HEAD_BYTES) == 0))
            return &slot;
    }
}

void hash_prefetch(const name_hash* table, uint64_t hash)
{
    __builtin_prefetch(&table->slots[home_slot(table, hash)]);
}


// Stores a node in the first free slot of its probe; there is one.
static void place(name_hash* table, const hash_slot& entry, uint64_t hash)
{
    size_t i = home_slot(table, hash);
    while (table->slots[i].node)
        i = (i + 1) & table->mask;
    table->slots[i] = entry;
}

static void free_slots(hash_slot* slots, size_t count, bool mapped)
{
    if (mapped)
        unmap_pages(slots, count * sizeof(hash_slot));
    else
        std::free(slots);
}

// Makes 2^bits slots and moves the nodes into them.
static void resize(name_hash* table, uint32_t bits)
{
    hash_slot* const old_slots = table->slots;
    const size_t old_size = old_slots ? table->mask + 1 : 0;
    const bool old_mapped = table->mapped;
    const size_t size = size_t{1} << bits;
    // The slots are written all over as the hash is made: their pages are
    // taken in at once where the system can.
    table->slots = static_cast<hash_slot*>(map_pages(size * sizeof(hash_slot)));
    table->mapped = table->slots != nullptr;
    if (!table->slots)
        table->slots = check_mem(static_cast<hash_slot*>(std::calloc(size, sizeof(hash_slot))));
    table->mask = size - 1;
    table->shift = 64 - bits;
    for (size_t i = 0; i < old_size; ++i)
        if (old_slots[i].node)
            place(table, old_slots[i], node_hash(old_slots[i].head, old_slots[i].node));
    free_slots(old_slots, old_size, old_mapped);
}

// Whether count nodes leave a table of that many slots at most four fifths full.
static bool room_for(size_t count, size_t slots)
{
    return SLOT_PARTS * count <= LOAD_PARTS * slots;
}

// The bits of the smallest table with room for count nodes.
static uint32_t bits_for(size_t count)
{
    uint32_t bits = FIRST_SLOT_BITS;
    while (!room_for(count, size_t{1} << bits))
        ++bits;
    return bits;
}

void hash_make(name_hash* table, size_t count)
{
    if (!table->slots)
        resize(table, bits_for(count));
}

void hash_add(name_hash* table, const key_head& head, uint64_t hash, tree_node* node)
{
    if (!room_for(table->count + 1, table->mask + 1))
        resize(table, bits_for(table->count + 1));
    place(table, hash_slot{head, node, node->home}, hash);
    ++table->count;
}

// The slot that holds the node, or null.
static hash_slot* slot_of(const name_hash* table, uint64_t hash, const tree_node* node)
{
    if (!table->slots)
        return nullptr;
    for (size_t i = home_slot(table, hash);; i = (i + 1) & table->mask) {
        hash_slot& slot = table->slots[i];
        if (!slot.node)
            return nullptr;
        if (slot.node == node)
            return &slot;
    }
}

void hash_replace(name_hash* table, uint64_t hash, const tree_node* old, tree_node* fresh)
{
    if (hash_slot* slot = slot_of(table, hash, old)) {
        slot->node = fresh;
        slot->home = fresh->home;
    }
}

void hash_rehome(name_hash* table, uint64_t hash, const tree_node* node)
{
    if (hash_slot* slot = slot_of(table, hash, node))
        slot->home = node->home;
}

void hash_remove(name_hash* table, uint64_t hash, const tree_node* node)
{
    hash_slot* const found = slot_of(table, hash, node);
    if (!found)
        return;
    --table->count;
    // Each node after the hole, up to the next free slot, moves back into
    // the hole unless its probe starts after the hole: a probe for it would
    // then stop at the hole.
    size_t hole = static_cast<size_t>(found - table->slots);
    for (size_t i = (hole + 1) & table->mask; table->slots[i].node; i = (i + 1) & table->mask) {
        const size_t start = home_slot(table, node_hash(table->slots[i].head, table->slots[i].node));
        if (((i - start) & table->mask) >= ((i - hole) & table->mask)) {
            table->slots[hole] = table->slots[i];
            hole = i;
        }
    }
    table->slots[hole] = hash_slot{};
}

void hash_clear(name_hash* table)
{
    if (table->slots)
        free_slots(table->slots, table->mask + 1, table->mapped);
    table->slots = nullptr;
    table->mask = 0;
    table->shift = 64;
    table->count = 0;
}
