// The operations of name_tree over its hash (the invariants are in
// name_tree.h): probes from the slot a key's hash picks, removal that closes
// the gap it leaves, the slots made anew as the table grows, and the walk,
// which sorts the nodes once, whatever order they came in.
#include "fusedec/macrotab/name_tree.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "fusedec/floor/compiler.h"
#include "fusedec/preproc/text_helpers.h"

name_tree::name_tree(bool keys_in_own_records)
    : slots(&no_slots), slot_count(1), keys_in_records(keys_in_own_records)
{
}

name_tree::~name_tree()
{
    clear_table(this);
}

tree_node::tree_node(name_tree* owner_table, char* key_text) : owner(owner_table), mark(UNLINKED), key(key_text)
{
}

int16_t tree_node::compare(const char* text) const
{
    const int order = std::strcmp(text, key);  // unsigned bytes, a prefix first
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

tree_node::~tree_node()
{
    unlink(this);  // which finds the node by its key, so the key goes last
    if (!owner->keys_in_records)
        std::free(key);
}

// The last length (below 8) bytes of a key as one number, for the hash: two
// loads that overlap where the length is not a power of two (on a
// little-endian host the number a copy into a zeroed word gives, which takes
// several times as long).
static uint64_t tail_of(const char* key, size_t length)
{
    if (length >= 4) {
        uint32_t first, last;
        std::memcpy(&first, key, 4);
        std::memcpy(&last, key + length - 4, 4);
        return first | static_cast<uint64_t>(last) << (8 * (length - 4));
    }
    if (length >= 2) {
        uint16_t first, last;
        std::memcpy(&first, key, 2);
        std::memcpy(&last, key + length - 2, 2);
        return first | static_cast<uint64_t>(last) << (8 * (length - 2));
    }
    return length ? static_cast<unsigned char>(key[0]) : 0;
}

// Eight bytes of the key a step, each folded into the state and multiplied;
// the end mixes the high bits down, since a slot is picked by the low 32.
static uint64_t hash_of(const char* key)
{
    constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15u;
    size_t length = std::strlen(key);
    uint64_t state = length * MULTIPLIER;
    for (; length >= 8; length -= 8, key += 8) {
        uint64_t word;
        std::memcpy(&word, key, 8);
        state = (state ^ word) * MULTIPLIER;
    }
    state = (state ^ tail_of(key, length)) * MULTIPLIER;
    state = (state ^ (state >> 32)) * MULTIPLIER;
    return state ^ (state >> 29);
}

// The slot a slot's hash picks: the hash as a fraction of 2^32, times the
// number of slots.
static size_t picked_slot(uint32_t hash, size_t slot_count)
{
    return static_cast<size_t>((static_cast<uint64_t>(hash) * slot_count) >> 32);
}

static size_t next_slot(size_t i, size_t slot_count)
{
    return i + 1 == slot_count ? 0 : i + 1;
}

// The slot of the node with the key, or the empty slot that ends its probe.
static table_slot* probe(const name_tree* table, const char* key, uint64_t hash)
{
    const uint32_t low = static_cast<uint32_t>(hash);
    for (size_t i = picked_slot(low, table->slot_count);; i = next_slot(i, table->slot_count)) {
        table_slot* slot = &table->slots[i];
        if (!slot->node || (slot->hash == low && slot->node->compare(key) == 0)) {
            // A node in a slot is in the table, and its entry names it.
            assert(!slot->node || (slot->node->mark == nullptr && table->entries.items[slot->entry].node == slot->node));
            return slot;
        }
    }
}

tree_node** find_link(name_tree* table, const char* key)
{
    const uint64_t hash = hash_of(key);
    // Names are often looked up in the order they were defined, or in the
    // reverse order (a chain of macros each naming the next, the #ifdefs of a
    // header's own definitions). While the last lookup found the entry beside
    // the one before, the entries beside it are tried first: they are read
    // from the entries, in the order of their records' memory, where a probe
    // waits for a slot anywhere in the array.
    const size_t last = table->last_found;
    if (table->found_in_order) {
        for (const size_t number : {last + 1, last - 1}) {
            if (number < table->entries.count) {
                table_entry& entry = table->entries.items[number];
                if (entry.hash == hash && entry.node && entry.node->compare(key) == 0) {
                    table->last_found = number;
                    return &entry.node;
                }
            }
        }
    }
    table_slot* const slot = probe(table, key, hash);
    if (slot->node) {
        table->found_in_order = slot->entry == last + 1 || slot->entry + 1 == last;
        table->last_found = slot->entry;
    }
    return &slot->node;
}

static void free_slots(name_tree* table)
{
    if (table->slots != &table->no_slots)
        std::free(table->slots);
    table->slots = &table->no_slots;
    table->slot_count = 1;
}

// Drops the entries of removed nodes and makes the slots anew.
static void remake_slots(name_tree* table)
{
    grow_buffer<table_entry>& entries = table->entries;
    size_t kept = 0;
    for (size_t i = 0; i < entries.count; ++i)
        if (entries.items[i].node)
            entries.items[kept++] = entries.items[i];
    entries.count = kept;
    // The old array is resized rather than freed and allocated anew: its
    // pages are already in memory, and a large one moves without a copy.
    const size_t size = std::max<size_t>(64, 2 * kept);
    table_slot* old = table->slots == &table->no_slots ? nullptr : table->slots;
    table->slots = check_mem(static_cast<table_slot*>(std::realloc(old, size * sizeof(table_slot))));
    std::memset(table->slots, 0, size * sizeof(table_slot));
    table->slot_count = size;
    for (size_t number = 0; number < kept; ++number) {
        const table_entry& entry = entries.items[number];
        size_t i = picked_slot(static_cast<uint32_t>(entry.hash), size);
        while (table->slots[i].node)
            i = next_slot(i, size);
        table->slots[i] = table_slot{entry.node, static_cast<uint32_t>(entry.hash), static_cast<uint32_t>(number)};
    }
}

uint16_t insert(tree_node* node, bool replace)
{
    name_tree* table = node->owner;
    const uint64_t hash = hash_of(node->key);
    table_slot* slot = probe(table, node->key, hash);
    node->mark = UNLINKED;
    if (slot->node) {
        if (!replace)
            return 1;
        tree_node* old = slot->node;
        slot->node = node;
        table->entries.items[slot->entry].node = node;
        node->mark = nullptr;
        old->mark = UNLINKED;
        delete old;
        return 1;
    }
    if (4 * (table->entries.count + 1) > 3 * table->slot_count) {
        remake_slots(table);
        slot = probe(table, node->key, hash);
    }
    *slot = table_slot{node, static_cast<uint32_t>(hash), static_cast<uint32_t>(table->entries.count)};
    table->entries.push(table_entry{node, hash});
    node->mark = nullptr;
    ++table->count;
    // Every probe ends: the entries are at most three quarters of the slots.
    assert(4 * table->entries.count <= 3 * table->slot_count && table->count <= table->entries.count);
    return 0;
}

// How many slots forward from `from` to `to`, around the ring.
static size_t distance(size_t from, size_t to, size_t slot_count)
{
    return to >= from ? to - from : to + slot_count - from;
}

// Empties the slot at gap, moving back into it each later slot of the probe
// run whose picked slot does not lie after the gap (the distances forward
// around the ring tell), so every node stays reachable from its picked slot.
static void close_gap(name_tree* table, size_t gap)
{
    const size_t count = table->slot_count;
    for (size_t i = next_slot(gap, count); table->slots[i].node; i = next_slot(i, count)) {
        const size_t picked = picked_slot(table->slots[i].hash, count);
        if (distance(picked, i, count) >= distance(gap, i, count)) {
            table->slots[gap] = table->slots[i];
            gap = i;
        }
    }
    table->slots[gap] = table_slot{nullptr, 0, 0};
}

void unlink(tree_node* node)
{
    if (node->mark == UNLINKED)
        return;
    name_tree* table = node->owner;
    table_slot* slot = probe(table, node->key, hash_of(node->key));
    if (slot->node != node)
        return;
    table->entries.items[slot->entry].node = nullptr;
    node->mark = UNLINKED;
    --table->count;
    close_gap(table, static_cast<size_t>(slot - table->slots));
}

namespace {

// A node of a walk with the first 16 bytes of its key as two numbers that
// order as the bytes do (NUL-padded, so a shorter key first): most pairs of
// keys are ordered by these alone, without reading either record.
struct walk_entry {
    uint64_t high;
    uint64_t low;
    tree_node* node;
};

uint64_t big_endian(const unsigned char* bytes)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = word << 8 | bytes[i];
    return word;
}

bool walks_before(const walk_entry& a, const walk_entry& b)
{
    if (a.high != b.high)
        return a.high < b.high;
    if (a.low != b.low)
        return a.low < b.low;
    return b.node->compare(a.node->key) < 0;
}

// Byte depth (0 to 15) of the entry's 16-byte head.
unsigned head_byte(const walk_entry& entry, int depth)
{
    const uint64_t word = depth < 8 ? entry.high : entry.low;
    return static_cast<unsigned>(word >> (56 - 8 * (depth % 8))) & 0xFF;
}

void insertion_sort(walk_entry* first, size_t count)
{
    for (size_t i = 1; i < count; ++i) {
        const walk_entry item = first[i];
        size_t j = i;
        for (; j > 0 && walks_before(item, first[j - 1]); --j)
            first[j] = first[j - 1];
        first[j] = item;
    }
}

// Sorts the entries, whose heads agree in their first depth bytes, in place:
// a radix sort on the heads' bytes from the first (each bucket of a byte put
// in its place by swaps, then sorted on the next byte), small buckets and
// equal heads by comparison. Its time depends on the names alone, not on the
// order they were defined in, which a comparison sort's choice of pivots may
// (a chain of names defined in the order they count in is such a case). The
// bytes whose bit in varying is clear are the same in every head (a common
// prefix, the padding of short names) and are passed over without a look.
// The recursion is 16 deep at most.
void sort_by_head(walk_entry* first, size_t count, int depth, unsigned varying)
{
    constexpr size_t SMALL = 32;
    constexpr int HEAD_BYTES = 16;
    for (;; ++depth) {
        while (depth < HEAD_BYTES && !(varying >> depth & 1))
            ++depth;
        if (count <= SMALL || depth == HEAD_BYTES)
            break;
        size_t ends[256] = {};
        for (size_t i = 0; i < count; ++i)
            ++ends[head_byte(first[i], depth)];
        if (ends[head_byte(first[0], depth)] == count)
            continue;  // one bucket: every head has this byte
        // The bucket loops run over the bytes that occur, lowest to highest.
        unsigned low = 0, high = 255;
        while (ends[low] == 0)
            ++low;
        while (ends[high] == 0)
            --high;
        size_t next[256];
        size_t start = 0;
        for (unsigned b = low; b <= high; ++b) {
            next[b] = start;
            start += ends[b];
            ends[b] = start;
        }
        // Each entry out of place is carried to its bucket, taking the entry
        // it finds there on, until one for the bucket it came from turns up.
        for (unsigned b = low; b <= high; ++b) {
            while (next[b] < ends[b]) {
                walk_entry item = first[next[b]];
                for (unsigned to; (to = head_byte(item, depth)) != b;)
                    std::swap(item, first[next[to]++]);
                first[next[b]++] = item;
            }
        }
        size_t begin = 0;
        for (unsigned b = low; b <= high; ++b) {
            if (ends[b] - begin > 1)
                sort_by_head(first + begin, ends[b] - begin, depth + 1, varying);
            begin = ends[b];
        }
        return;
    }
    if (count > SMALL)
        std::sort(first, first + count, walks_before);  // heads equal: whole keys decide
    else
        insertion_sort(first, count);
}

// A bit for each byte of the heads (bit d for byte d) in which two of them
// differ.
unsigned varying_bytes(const walk_entry* first, size_t count)
{
    uint64_t high_and = ~uint64_t{0}, high_or = 0, low_and = ~uint64_t{0}, low_or = 0;
    for (size_t i = 0; i < count; ++i) {
        high_and &= first[i].high;
        high_or |= first[i].high;
        low_and &= first[i].low;
        low_or |= first[i].low;
    }
    unsigned varying = 0;
    for (int d = 0; d < 8; ++d)
        varying |= ((high_and ^ high_or) >> (56 - 8 * d) & 0xFF ? 1u << d : 0) |
                   ((low_and ^ low_or) >> (56 - 8 * d) & 0xFF ? 1u << (d + 8) : 0);
    return varying;
}

}  // namespace

int16_t walk(name_tree* table, visit_fn visit)
{
    grow_buffer<walk_entry> order;
    order.reserve(table->count);
    for (size_t i = 0; i < table->entries.count; ++i) {
        if (tree_node* node = table->entries.items[i].node) {
            unsigned char head[16] = {};
            std::memcpy(head, node->key, strnlen(node->key, sizeof head));
            order.push(walk_entry{big_endian(head), big_endian(head + 8), node});
        }
    }
    sort_by_head(order.items, order.count, 0, varying_bytes(order.items, order.count));
    // The records lie in the order of definition, not of the walk: a record
    // some visits ahead is asked for, so it is there when its visit comes.
    constexpr size_t AHEAD = 8;
    for (size_t i = 0; i < order.count; ++i) {
        if (i + AHEAD < order.count)
            prefetch(order.items[i + AHEAD].node);
        if (visit(order.items[i].node))
            return 1;
    }
    return 0;
}

void clear_table(name_tree* table)
{
    // The slots go first, so the table is empty to any lookup while the
    // nodes are destroyed; each is marked, so its unlink does nothing.
    free_slots(table);
    table->count = 0;
    for (size_t i = 0; i < table->entries.count; ++i) {
        if (tree_node* node = table->entries.items[i].node) {
            node->mark = UNLINKED;
            delete node;
        }
    }
    table->entries.release();
}
