// The chunks of the record arena: the one being filled, and the others in
// the order of their addresses, each with its count of blocks in use.
#include "fusedec/floor/record_arena.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "fusedec/floor/compiler.h"
#include "fusedec/preproc/text_helpers.h"

namespace record_arena {
namespace {

constexpr size_t ALIGNMENT = 8;
// Under the address sanitizer each block is preceded by its size, so that a
// block given back is marked unaddressable whole.
constexpr size_t SIZE_PREFIX = FUSEKIT_ADDRESS_SANITIZER ? ALIGNMENT : 0;

struct chunk {
    char* start;
    size_t size;
    size_t blocks;  // taken and not given back
};

// Plain data without destructors, so it is all there for the records that
// are destroyed at the very end of the program.
chunk filling = {nullptr, 0, 0};  // the chunk blocks are taken from
size_t used = 0;                  // its bytes handed out
chunk* others = nullptr;          // the other chunks, by address
size_t other_count = 0;
size_t other_room = 0;
size_t last_found = 0;  // where the last block given back was found

bool holds(const chunk& c, const void* block)
{
    const char* const at = static_cast<const char*>(block);
    return at >= c.start && at < c.start + c.size;
}

char* new_chunk(size_t size)
{
    char* const start = static_cast<char*>(take_huge_block(size));
    // What is not handed out stays out of bounds to the address sanitizer.
    poison_memory(start, size);
    return start;
}

// Keeps c among the others, in the order of their addresses.
void add_other(const chunk& c)
{
    if (other_count == other_room) {
        other_room = other_room ? 2 * other_room : 16;
        others = check_mem(static_cast<chunk*>(std::realloc(others, other_room * sizeof(chunk))));
    }
    size_t i = other_count;
    for (; i > 0 && others[i - 1].start > c.start; --i)
        others[i] = others[i - 1];
    others[i] = c;
    ++other_count;
}

// The index among the others of the chunk that holds block: mostly the one
// that held the last block, since records are mostly destroyed in the order
// they were made.
size_t find_other(const void* block)
{
    if (last_found < other_count && holds(others[last_found], block))
        return last_found;
    size_t low = 0, high = other_count;  // the chunk is in [low, high)
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (static_cast<const char*>(block) < others[middle].start)
            high = middle;
        else
            low = middle;
    }
    assert(low < other_count && holds(others[low], block));
    return last_found = low;
}

// The block of size bytes at offset in the chunk at start.
void* block_at(char* start, size_t offset, size_t size)
{
    char* const block = start + offset + SIZE_PREFIX;
    if (SIZE_PREFIX) {
        unpoison_memory(block - SIZE_PREFIX, SIZE_PREFIX);
        std::memcpy(block - SIZE_PREFIX, &size, sizeof size);
        poison_memory(block - SIZE_PREFIX, SIZE_PREFIX);
    }
    unpoison_memory(block, size);
    return block;
}

}  // namespace

void* take(size_t size)
{
    const size_t room = SIZE_PREFIX + (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    if (room > LARGEST_SHARED_BLOCK) {
        const chunk own = {new_chunk(room), room, 1};
        add_other(own);
        return block_at(own.start, 0, size);
    }
    if (used + room > filling.size) {
        // The full chunk joins the others, or goes when none of its blocks
        // is in use; the next is twice as large, up to the largest.
        if (filling.blocks > 0)
            add_other(filling);
        else
            std::free(filling.start);
        const size_t size_next = filling.size ? std::min(2 * filling.size, LARGEST_CHUNK) : FIRST_CHUNK;
        filling = chunk{new_chunk(size_next), size_next, 0};
        used = 0;
    }
    void* const block = block_at(filling.start, used, size);
    used += room;
    ++filling.blocks;
    return block;
}

void give_back(void* block)
{
    if (SIZE_PREFIX) {
        char* const prefix = static_cast<char*>(block) - SIZE_PREFIX;
        size_t size;
        unpoison_memory(prefix, SIZE_PREFIX);
        std::memcpy(&size, prefix, sizeof size);
        poison_memory(prefix, SIZE_PREFIX + size);
    }
    if (holds(filling, block)) {
        assert(filling.blocks > 0);
        // The chunk being filled is kept, and filled again from its start.
        if (--filling.blocks == 0)
            used = 0;
        return;
    }
    const size_t i = find_other(block);
    assert(others[i].blocks > 0);
    if (--others[i].blocks > 0)
        return;
    std::free(others[i].start);
    --other_count;
    std::memmove(others + i, others + i + 1, (other_count - i) * sizeof(chunk));
}

}  // namespace record_arena
