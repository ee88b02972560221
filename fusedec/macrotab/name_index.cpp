// The index of a name_tree: a sorted array of leaves, each a
// sorted run of at most LEAF_SIZE entries. A key is placed by a binary search
// over copies of the leaves' first entries, kept side by side so that this
// search stays in a few cache lines, then by one inside the leaf. A full leaf
// splits in two; an emptied one goes. Each entry keeps the first HEAD_BYTES
// bytes of its key as two numbers that compare as the bytes do, so only
// names that share all of those bytes compare their key texts.
#include "fusedec/macrotab/name_index.h"

#include <cstdlib>
#include <cstring>

#include "fusedec/macrotab/name_tree.h"
#include "fusedec/preproc/text_helpers.h"

namespace {

constexpr size_t LEAF_SIZE = 64;
constexpr size_t HEAD_BYTES = 16;

}  // namespace

// How many entries ahead of its visit a walk asks for a record's memory.
constexpr size_t PREFETCH_DISTANCE = 8;

struct index_leaf {
    size_t count;
    index_entry entries[LEAF_SIZE];
};

static uint64_t big_endian(const unsigned char* bytes)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = word << 8 | bytes[i];
    return word;
}

static key_head head_of(const char* key)
{
    unsigned char bytes[HEAD_BYTES] = {};
    const size_t length = strnlen(key, HEAD_BYTES);
    std::memcpy(bytes, key, length);
    return key_head{big_endian(bytes), big_endian(bytes + 8), length < HEAD_BYTES};
}

// -1, 0 or +1 as the key sorts before, equal to or after the entry's.
static int compare(const char* key, const key_head& head, const index_entry& entry)
{
    if (head.high != entry.head.high)
        return head.high < entry.head.high ? -1 : 1;
    if (head.low != entry.head.low)
        return head.low < entry.head.low ? -1 : 1;
    // Equal heads: a key that ends inside its head ends at the same place
    // as the entry's, so both are equal; else the rest decides.
    if (head.whole)
        return 0;
    const int order = std::strcmp(key + HEAD_BYTES, entry.node->key + HEAD_BYTES);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

uint32_t index_key_hash(const char* key)
{
    // FNV-1a over the key's bytes.
    uint32_t hash = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p)
        hash = (hash ^ *p) * 16777619u;
    return hash;
}

static recent_node& recent_slot(const name_index* index, uint32_t hash)
{
    return const_cast<name_index*>(index)->recent[(hash ^ hash >> 16) % RECENT_SLOTS];
}

tree_node* index_recent(const name_index* index, const char* key, uint32_t hash)
{
    // The hash is compared first, so a slot that holds another name costs
    // no look at that name's node.
    const recent_node& slot = recent_slot(index, hash);
    if (slot.node && slot.hash == hash && std::strcmp(slot.node->key, key) == 0)
        return slot.node;
    return nullptr;
}

void index_note_found(name_index* index, uint32_t hash, tree_node* node)
{
    recent_slot(index, hash) = recent_node{hash, node};
}

// A node that leaves the index, or is replaced in it, is forgotten.
static void forget_recent(name_index* index, const tree_node* node, tree_node* successor)
{
    recent_node& slot = recent_slot(index, index_key_hash(node->key));
    if (slot.node == node)
        slot.node = successor;
}

name_index::~name_index()
{
    index_clear(this);
}

// The nodes of the entries before and at a place; null past either end.
static tree_node* node_before(const name_index* index, size_t leaf, size_t slot)
{
    if (slot > 0)
        return index->leaves.items[leaf].leaf->entries[slot - 1].node;
    if (leaf == 0)
        return nullptr;
    const index_leaf* previous = index->leaves.items[leaf - 1].leaf;
    return previous->entries[previous->count - 1].node;
}

static tree_node* node_at(const name_index* index, size_t leaf, size_t slot)
{
    if (slot < index->leaves.items[leaf].leaf->count)
        return index->leaves.items[leaf].leaf->entries[slot].node;
    if (leaf + 1 < index->leaves.count)
        return index->leaves.items[leaf + 1].first.node;
    return nullptr;
}

index_place index_locate(const name_index* index, const char* key)
{
    if (index->leaves.count == 0)
        return index_place{0, 0, nullptr, nullptr, nullptr};
    const key_head head = head_of(key);
    // The last leaf whose first entry is not above the key, or the first leaf.
    size_t low = 0;
    size_t high = index->leaves.count;
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (compare(key, head, index->leaves.items[middle].first) < 0)
            high = middle;
        else
            low = middle;
    }
    // The first entry of that leaf that is not below the key.
    const index_leaf* leaf = index->leaves.items[low].leaf;
    size_t first = 0;
    size_t last = leaf->count;
    int order = 1;  // of the key against the entry at last
    while (first < last) {
        const size_t middle = first + (last - first) / 2;
        const int here = compare(key, head, leaf->entries[middle]);
        if (here > 0) {
            first = middle + 1;
        } else {
            last = middle;
            order = here;
        }
    }
    if (order == 0)
        return index_place{low, first, leaf->entries[first].node, nullptr, nullptr};
    return index_place{low, first, nullptr, node_before(index, low, first), node_at(index, low, first)};
}

// Puts a new, empty leaf at position at.
static index_leaf* new_leaf(name_index* index, size_t at)
{
    grow_buffer<leaf_ref>& leaves = index->leaves;
    leaves.reserve(leaves.count + 1);
    index_leaf* leaf = check_mem(static_cast<index_leaf*>(std::malloc(sizeof(index_leaf))));
    leaf->count = 0;
    std::memmove(leaves.items + at + 1, leaves.items + at, (leaves.count - at) * sizeof(leaf_ref));
    leaves.items[at].leaf = leaf;
    ++leaves.count;
    return leaf;
}

static void refresh_first(name_index* index, size_t at)
{
    index->leaves.items[at].first = index->leaves.items[at].leaf->entries[0];
}

void index_add(name_index* index, index_place place, tree_node* node)
{
    if (index->leaves.count == 0)
        new_leaf(index, 0);
    index_leaf* leaf = index->leaves.items[place.leaf].leaf;
    if (leaf->count == LEAF_SIZE) {
        // The upper half moves to a new leaf after this one.
        index_leaf* upper = new_leaf(index, place.leaf + 1);
        const size_t half = LEAF_SIZE / 2;
        std::memcpy(upper->entries, leaf->entries + half, (LEAF_SIZE - half) * sizeof(index_entry));
        upper->count = LEAF_SIZE - half;
        leaf->count = half;
        refresh_first(index, place.leaf + 1);
        if (place.slot > half) {
            leaf = upper;
            place.slot -= half;
            ++place.leaf;
        }
    }
    std::memmove(leaf->entries + place.slot + 1, leaf->entries + place.slot,
                 (leaf->count - place.slot) * sizeof(index_entry));
    leaf->entries[place.slot] = index_entry{head_of(node->key), node};
    ++leaf->count;
    ++index->size;
    if (place.slot == 0)
        refresh_first(index, place.leaf);
}

// The leaf and slot of a node's entry; false when it has none.
static bool find_entry(const name_index* index, const tree_node* node, index_place* place)
{
    if (index->leaves.count == 0)
        return false;
    *place = index_locate(index, node->key);
    return place->node == node;
}

void index_replace(name_index* index, const tree_node* old, tree_node* fresh)
{
    forget_recent(index, old, fresh);
    index_place place;
    if (!find_entry(index, old, &place))
        return;
    index->leaves.items[place.leaf].leaf->entries[place.slot].node = fresh;
    if (place.slot == 0)
        refresh_first(index, place.leaf);
}

void index_remove(name_index* index, const tree_node* node)
{
    forget_recent(index, node, nullptr);
    index_place place;
    if (!find_entry(index, node, &place))
        return;
    index_leaf* leaf = index->leaves.items[place.leaf].leaf;
    --leaf->count;
    --index->size;
    std::memmove(leaf->entries + place.slot, leaf->entries + place.slot + 1,
                 (leaf->count - place.slot) * sizeof(index_entry));
    if (leaf->count == 0) {
        std::free(leaf);
        grow_buffer<leaf_ref>& leaves = index->leaves;
        --leaves.count;
        std::memmove(leaves.items + place.leaf, leaves.items + place.leaf + 1,
                     (leaves.count - place.leaf) * sizeof(leaf_ref));
    } else if (place.slot == 0) {
        refresh_first(index, place.leaf);
    }
}

tree_node* index_node_at(const name_index* index, index_cursor* cursor)
{
    while (cursor->leaf < index->leaves.count) {
        const index_leaf* leaf = index->leaves.items[cursor->leaf].leaf;
        if (cursor->slot < leaf->count) {
            // A walk visits the nodes in key order, which is not the order of
            // their memory: the records some entries ahead are asked for now,
            // so that their cache lines arrive while the ones before are
            // visited. (A record and the name after it span two lines.)
            const size_t ahead = cursor->slot + PREFETCH_DISTANCE;
            if (ahead < leaf->count) {
                const char* record = reinterpret_cast<const char*>(leaf->entries[ahead].node);
                __builtin_prefetch(record);
                __builtin_prefetch(record + 64);
            }
            return leaf->entries[cursor->slot].node;
        }
        ++cursor->leaf;
        cursor->slot = 0;
    }
    return nullptr;
}

void index_clear(name_index* index)
{
    index->size = 0;
    std::memset(index->recent, 0, sizeof index->recent);
    for (size_t i = 0; i < index->leaves.count; ++i)
        std::free(index->leaves.items[i].leaf);
    // The array goes too: freed after the records, a block this large would
    // have the allocator sort through all their freed pieces first.
    index->leaves.release();
}
