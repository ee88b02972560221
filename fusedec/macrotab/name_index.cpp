// The index of a name_tree: a sorted array of leaves, each a sorted run of
// at most LEAF_SIZE entries. A key is placed by a search over copies of the
// leaves' first heads, kept side by side so that this search stays in a few
// cache lines, then by one inside the leaf; a search that lands where the
// last ones did looks at two heads in place of the first search. A full
// leaf splits in two; an emptied one goes. Each entry keeps the first 16
// bytes of its key as two numbers that compare as the bytes do, apart from
// the node pointers, so a search inside a leaf reads few cache lines and
// only names that share all of those bytes compare their key texts. The
// searches halve their range without a branch on each comparison, which
// keys in no order would mispredict half the time.
#include "fusedec/macrotab/name_index.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "fusedec/macrotab/name_tree.h"
#include "fusedec/preproc/record_blocks.h"
#include "fusedec/preproc/text_helpers.h"

namespace {

constexpr size_t LEAF_SIZE = 64;

// How many entries ahead of its visit a walk asks for a record's memory.
constexpr size_t PREFETCH_DISTANCE = 8;

// Lookups that miss the recent leaves before the hash of names is made: at
// least this many, and at least one for every SCATTER_SHARE names.
constexpr size_t SCATTERED_BEFORE_HASH = 256;
constexpr size_t SCATTER_SHARE = 16;

}  // namespace

// The entries of a leaf, their heads apart from the node pointers, so that
// the search inside a leaf reads the heads alone, four to a cache line.
struct index_leaf {
    size_t count;
    // Bit i is set when the node of entry i has a right child, while the
    // index keeps track of that (see name_index::knows_right_links).
    uint64_t right_links;
    key_head heads[LEAF_SIZE];
    tree_node* nodes[LEAF_SIZE];
};

// -1, 0 or +1 as the key sorts before, equal to or after the key of the
// node, both with the same head. A key that ends inside its head ends at
// the same place as the other, so both are equal; else the rest decides.
// Only here is a node read: a search reads no node's memory before it has
// come down to one name, or to names that share their first 16 bytes.
static int tie_order(const char* key, const key_head& head, const tree_node* node)
{
    if (head_is_whole(head))
        return 0;
    const int rest = std::strcmp(key + HEAD_BYTES, node->key + HEAD_BYTES);
    return rest < 0 ? -1 : rest > 0 ? 1 : 0;
}

// -1, 0 or +1 as the key (of that head) sorts before, equal to or after the
// key whose head is other and whose node is held at *holder.
static int order(const char* key, const key_head& head, const key_head& other, tree_node* const* holder)
{
    if (__builtin_expect(same_head(head, other), 0))
        return tie_order(key, head, *holder);
    return head_below(head, other) ? -1 : 1;
}

// The number of leading items, of count (at least one), for which holds is
// true, where holds is true up to some item and false from there on. Each
// step halves the range and moves its start by a conditional add.
template <typename Predicate>
static size_t count_leading(size_t count, Predicate holds)
{
    size_t base = 0;
    while (count > 1) {
        const size_t half = count / 2;
        base += holds(base + half) ? half : 0;
        count -= half;
    }
    return base + (holds(base) ? 1 : 0);
}

static int order_to_leaf(const name_index* index, size_t at, const char* key, const key_head& head)
{
    const leaf_ref& ref = index->leaves.items[at];
    return order(key, head, ref.first, &ref.leaf->nodes[0]);
}

// Whether the key belongs in that leaf: not below its first key (the first
// leaf takes every key below it too) and below the next leaf's first key.
static bool leaf_takes(const name_index* index, size_t at, const char* key, const key_head& head)
{
    const size_t count = index->leaves.count;
    if (at >= count)
        return false;
    if (at > 0 && order_to_leaf(index, at, key, head) < 0)
        return false;
    return at + 1 == count || order_to_leaf(index, at + 1, key, head) < 0;
}

// The leaf where the key is or would go; *recent tells whether it was one
// of the leaves of the last two searches.
static size_t leaf_for(name_index* index, const char* key, const key_head& head, bool* recent)
{
    size_t* const last = index->recent_leaves;
    // Names in no order miss the recent leaves every time: after a few
    // misses in a row they are tried only on every eighth search.
    const uint32_t misses = index->recent_misses;
    if (misses < 4 || misses % 8 == 0) {
        *recent = true;
        index->recent_misses = 0;
        if (leaf_takes(index, last[0], key, head))
            return last[0];
        if (leaf_takes(index, last[1], key, head)) {
            std::swap(last[0], last[1]);
            return last[0];
        }
        // Names in order go on from one leaf to the next.
        if (leaf_takes(index, last[0] + 1, key, head)) {
            last[1] = last[0]++;
            return last[0];
        }
    }
    index->recent_misses = misses + 1;
    *recent = false;
    // The last leaf whose first key is not above the key, or the first leaf.
    const leaf_ref* refs = index->leaves.items;
    const size_t not_above = count_leading(index->leaves.count, [&](size_t at) {
        const key_head& first = refs[at].first;
        if (__builtin_expect(same_head(first, head), 0))
            return tie_order(key, head, refs[at].leaf->nodes[0]) >= 0;
        return !head_below(head, first);
    });
    last[1] = last[0];
    last[0] = not_above > 0 ? not_above - 1 : 0;
    return last[0];
}

// The leaf and slot of the entry just before a place; false at the start.
static bool entry_before(const name_index* index, size_t leaf, size_t slot, size_t* at, size_t* before)
{
    if (slot > 0) {
        *at = leaf;
        *before = slot - 1;
        return true;
    }
    if (leaf == 0)
        return false;
    *at = leaf - 1;
    *before = index->leaves.items[leaf - 1].leaf->count - 1;
    return true;
}

// The nodes of the entries before and at a place; null past either end.
static tree_node* node_before(const name_index* index, size_t leaf, size_t slot)
{
    size_t at, before;
    if (!entry_before(index, leaf, slot, &at, &before))
        return nullptr;
    return index->leaves.items[at].leaf->nodes[before];
}

// Whether the node of the entry before a place has a right child, as far as
// the index knows: 1 or 0, or -1 when it cannot tell.
static int8_t right_link_before(const name_index* index, size_t leaf, size_t slot)
{
    size_t at, before;
    if (!index->knows_right_links || !entry_before(index, leaf, slot, &at, &before))
        return -1;
    return static_cast<int8_t>(index->leaves.items[at].leaf->right_links >> before & 1);
}

void index_mark_right_link(name_index* index, const index_place& place)
{
    size_t at, before;
    if (entry_before(index, place.leaf, place.slot, &at, &before))
        index->leaves.items[at].leaf->right_links |= uint64_t{1} << before;
}

static tree_node* node_at(const name_index* index, size_t leaf, size_t slot)
{
    if (slot < index->leaves.items[leaf].leaf->count)
        return index->leaves.items[leaf].leaf->nodes[slot];
    if (leaf + 1 < index->leaves.count)
        return index->leaves.items[leaf + 1].leaf->nodes[0];
    return nullptr;
}

// index_locate for a key of that head, telling also whether its leaf was a
// recent one.
static index_place locate(name_index* index, const char* key, const key_head& head, bool* recent)
{
    *recent = true;
    if (index->leaves.count == 0)
        return index_place{0, 0, nullptr, nullptr, nullptr, -1, head, nullptr};
    const size_t at = leaf_for(index, key, head, recent);
    const index_leaf* leaf = index->leaves.items[at].leaf;
    // The first entry of the leaf that is not below the key.
    const size_t slot = count_leading(leaf->count, [&](size_t i) {
        if (__builtin_expect(same_head(leaf->heads[i], head), 0))
            return tie_order(key, head, leaf->nodes[i]) > 0;
        return head_below(leaf->heads[i], head);
    });
    if (slot < leaf->count && order(key, head, leaf->heads[slot], &leaf->nodes[slot]) == 0)
        return index_place{at, slot, leaf->nodes[slot], nullptr, nullptr, -1, head, nullptr};
    return index_place{at, slot, nullptr, node_before(index, at, slot), node_at(index, at, slot),
                       right_link_before(index, at, slot), head, nullptr};
}

index_place index_locate(name_index* index, const char* key)
{
    bool recent;
    return locate(index, key, head_of(key), &recent);
}

static recent_node& recent_slot(name_index* index, uint64_t hash)
{
    return index->recent[hash % RECENT_SLOTS];
}

// A node that leaves the index, or is replaced in it, is forgotten.
static void forget_recent(name_index* index, uint64_t hash, const tree_node* node, tree_node* successor)
{
    recent_node& slot = recent_slot(index, hash);
    if (slot.node == node)
        slot.node = successor;
}

// The leaf of the entry at the cursor, the cursor first moved on to the next
// leaf when it stands past the end of one; null past the last entry.
static const index_leaf* index_entry_at(const name_index* index, index_cursor* cursor)
{
    while (cursor->leaf < index->leaves.count) {
        const index_leaf* leaf = index->leaves.items[cursor->leaf].leaf;
        if (cursor->slot < leaf->count)
            return leaf;
        ++cursor->leaf;
        cursor->slot = 0;
    }
    return nullptr;
}

static bool names_hashed(const name_index* index)
{
    return index->names.slots != nullptr;
}

// Makes the hash of names from every entry of the index. The slots the
// entries go to lie anywhere in the hash: each is asked for some entries
// ahead of its turn, so that many are on their way at once.
static void make_names_hash(name_index* index)
{
    hash_make(&index->names, index->size);
    index_cursor ahead;
    for (size_t i = 0; i < PREFETCH_DISTANCE && index_entry_at(index, &ahead); ++i)
        ++ahead.slot;
    for (size_t i = 0; i < index->leaves.count; ++i) {
        const index_leaf* leaf = index->leaves.items[i].leaf;
        for (size_t slot = 0; slot < leaf->count; ++slot) {
            if (const index_leaf* later = index_entry_at(index, &ahead)) {
                hash_prefetch(&index->names, node_hash(later->heads[ahead.slot], later->nodes[ahead.slot]));
                ++ahead.slot;
            }
            hash_add(&index->names, leaf->heads[slot], node_hash(leaf->heads[slot], leaf->nodes[slot]),
                     leaf->nodes[slot]);
        }
    }
}

index_place index_lookup(name_index* index, const char* key)
{
    const key_head head = head_of(key);
    const uint64_t hash = key_hash(head, key);
    recent_node& remembered = recent_slot(index, hash);
    // The hash is compared first, so a slot that holds another name costs
    // no look at that name's node.
    if (remembered.node && remembered.hash == hash && std::strcmp(remembered.node->key, key) == 0)
        return index_place{0, 0, remembered.node, nullptr, nullptr, -1, head, nullptr};
    if (names_hashed(index)) {
        if (const hash_slot* found = hash_find(&index->names, head, key, hash)) {
            remembered = recent_node{hash, found->node};
            return index_place{0, 0, found->node, nullptr, nullptr, -1, head, found->home};
        }
        bool recent;
        return locate(index, key, head, &recent);
    }
    bool recent;
    const index_place place = locate(index, key, head, &recent);
    if (place.node)
        remembered = recent_node{hash, place.node};
    if (!recent && ++index->scattered_lookups >= SCATTERED_BEFORE_HASH &&
        index->scattered_lookups * SCATTER_SHARE >= index->size)
        make_names_hash(index);
    return place;
}

name_index::~name_index()
{
    index_clear(this);
}

// Puts a new, empty leaf at position at.
static index_leaf* new_leaf(name_index* index, size_t at)
{
    grow_buffer<leaf_ref>& leaves = index->leaves;
    leaves.reserve(leaves.count + 1);
    index_leaf* leaf = static_cast<index_leaf*>(take_record_block(sizeof(index_leaf)));
    leaf->count = 0;
    leaf->right_links = 0;
    std::memmove(leaves.items + at + 1, leaves.items + at, (leaves.count - at) * sizeof(leaf_ref));
    leaves.items[at].leaf = leaf;
    ++leaves.count;
    return leaf;
}

static void refresh_first(name_index* index, size_t at)
{
    index->leaves.items[at].first = index->leaves.items[at].leaf->heads[0];
}

// The bits of a leaf's right links below slot.
static uint64_t bits_below(size_t slot)
{
    return slot >= 64 ? ~uint64_t{0} : (uint64_t{1} << slot) - 1;
}

// Moves the entries of a leaf from slot from on by one place, up (+1) or
// down (-1), with their right-link bits.
static void shift_entries(index_leaf* leaf, size_t from, int by)
{
    const size_t moved = leaf->count - from;
    std::memmove(leaf->heads + from + by, leaf->heads + from, moved * sizeof(key_head));
    std::memmove(leaf->nodes + from + by, leaf->nodes + from, moved * sizeof(tree_node*));
    const uint64_t kept = leaf->right_links & bits_below(from + (by < 0 ? by : 0));
    const uint64_t shifted = leaf->right_links & ~bits_below(from);
    leaf->right_links = kept | (by > 0 ? shifted << 1 : shifted >> 1);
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
        std::memcpy(upper->heads, leaf->heads + half, (LEAF_SIZE - half) * sizeof(key_head));
        std::memcpy(upper->nodes, leaf->nodes + half, (LEAF_SIZE - half) * sizeof(tree_node*));
        upper->right_links = leaf->right_links >> half;
        upper->count = LEAF_SIZE - half;
        leaf->right_links &= bits_below(half);
        leaf->count = half;
        refresh_first(index, place.leaf + 1);
        if (place.slot > half) {
            leaf = upper;
            place.slot -= half;
            ++place.leaf;
        }
    }
    shift_entries(leaf, place.slot, +1);
    const key_head head = place.head;
    leaf->heads[place.slot] = head;
    leaf->nodes[place.slot] = node;
    ++leaf->count;
    ++index->size;
    if (place.slot == 0)
        refresh_first(index, place.leaf);
    if (names_hashed(index))
        hash_add(&index->names, head, key_hash(head, node->key), node);
}

// The leaf and slot of a node's entry; false when it has none.
static bool find_entry(name_index* index, const tree_node* node, index_place* place)
{
    if (index->leaves.count == 0)
        return false;
    *place = index_locate(index, node->key);
    return place->node == node;
}

void index_rehome(name_index* index, const tree_node* node)
{
    if (names_hashed(index))
        hash_rehome(&index->names, key_hash(head_of(node->key), node->key), node);
}

void index_replace(name_index* index, const tree_node* old, tree_node* fresh)
{
    const uint64_t hash = key_hash(head_of(old->key), old->key);
    forget_recent(index, hash, old, fresh);
    index_place place;
    if (!find_entry(index, old, &place))
        return;
    index->leaves.items[place.leaf].leaf->nodes[place.slot] = fresh;
    hash_replace(&index->names, hash, old, fresh);
}

void index_remove(name_index* index, const tree_node* node)
{
    // A removal changes links the index does not see.
    index->knows_right_links = false;
    const uint64_t hash = key_hash(head_of(node->key), node->key);
    forget_recent(index, hash, node, nullptr);
    index_place place;
    if (!find_entry(index, node, &place))
        return;
    hash_remove(&index->names, hash, node);
    index_leaf* leaf = index->leaves.items[place.leaf].leaf;
    shift_entries(leaf, place.slot + 1, -1);
    --leaf->count;
    --index->size;
    if (leaf->count == 0) {
        give_back_record_block(leaf);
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
    const index_leaf* leaf = index_entry_at(index, cursor);
    if (!leaf)
        return nullptr;
    // A walk visits the nodes in key order, which is not the order of their
    // memory: the records some entries ahead are asked for now, so that
    // their cache lines arrive while the ones before are visited. (A record
    // and the name after it span two lines.)
    const size_t ahead = cursor->slot + PREFETCH_DISTANCE;
    if (ahead < leaf->count) {
        const char* record = reinterpret_cast<const char*>(leaf->nodes[ahead]);
        __builtin_prefetch(record);
        __builtin_prefetch(record + 64);
    }
    return leaf->nodes[cursor->slot];
}

void index_clear(name_index* index)
{
    index->size = 0;
    index->recent_leaves[0] = 0;
    index->recent_leaves[1] = 0;
    index->recent_misses = 0;
    index->knows_right_links = true;
    index->scattered_lookups = 0;
    hash_clear(&index->names);
    std::memset(index->recent, 0, sizeof index->recent);
    for (size_t i = 0; i < index->leaves.count; ++i)
        give_back_record_block(index->leaves.items[i].leaf);
    // The array goes too: freed after the records, a block this large would
    // have the allocator sort through all their freed pieces first.
    index->leaves.release();
}
