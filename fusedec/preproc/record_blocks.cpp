// Blocks for macro records, carved from chunks of memory (the first from
// malloc, the later ones mapped), with a list of given-back blocks for each
// size. Under AddressSanitizer the memory that no block holds is marked
// unaddressable, the size word before each block included, so that a read
// or write past a record's block is reported as it is for a block from
// malloc.
#include "fusedec/preproc/record_blocks.h"

#include <sanitizer/asan_interface.h>

#include <cstdlib>

#include "fusedec/frontend/platform.h"
#include "fusedec/preproc/text_helpers.h"

namespace {

// Block sizes are rounded up to a multiple of 8 bytes, and each block has
// its rounded size in the 8 bytes before it.
constexpr size_t GRAIN = 8;
using size_word = size_t;
static_assert(sizeof(size_word) == GRAIN, "blocks stay aligned to 8 bytes");

// Larger blocks (a definition with a long body) come from malloc one by one.
// The leaves of the table's index are carved.
constexpr size_t LARGEST_CARVED = 2048;

// The first chunk is small and comes from malloc, as a header of a few
// dozen definitions needs no more; the second, of twice its size, holds
// those of a header of about a thousand. Every later one is LARGEST_CHUNK,
// in huge pages where the system has them: then the records of a large
// header, visited in no order of their memory, need few entries of the TLB,
// and their memory comes in a few faults. The chunks after the first are
// mapped with their pages taken in at once where the system can do that,
// which costs much less than to fault them in one at a time.
constexpr size_t FIRST_CHUNK = 64 * 1024;
constexpr size_t SECOND_CHUNK = 2 * FIRST_CHUNK;
constexpr size_t LARGEST_CHUNK = 2048 * 1024;

// A chunk begins with the link to the chunk taken before it.
struct chunk {
    chunk* older;
    size_t size;  // bytes, this header included
    bool mapped;  // mapped, not from malloc
};
static_assert(sizeof(chunk) % GRAIN == 0, "blocks stay aligned to 8 bytes");

chunk* newest_chunk = nullptr;
char* unused = nullptr;  // the part of the newest chunk not yet carved
size_t unused_size = 0;

// For each rounded size up to LARGEST_CARVED, the blocks given back; each
// holds the next in its first bytes.
void* given_back[LARGEST_CARVED / GRAIN + 1];

size_t blocks_out = 0;  // blocks taken and not given back

size_t rounded_size(size_t size)
{
    const size_t rounded = (size + GRAIN - 1) / GRAIN * GRAIN;
    return rounded ? rounded : GRAIN;
}

size_word* size_word_of(void* block) { return static_cast<size_word*>(block) - 1; }

// Writes the rounded size before the block, where it stays unaddressable.
void set_size_word(void* block, size_t rounded)
{
    ASAN_UNPOISON_MEMORY_REGION(size_word_of(block), sizeof(size_word));
    *size_word_of(block) = rounded;
    ASAN_POISON_MEMORY_REGION(size_word_of(block), sizeof(size_word));
}

size_t read_size_word(void* block)
{
    ASAN_UNPOISON_MEMORY_REGION(size_word_of(block), sizeof(size_word));
    const size_t rounded = *size_word_of(block);
    ASAN_POISON_MEMORY_REGION(size_word_of(block), sizeof(size_word));
    return rounded;
}

// The next chunk, its size and origin set.
chunk* new_chunk()
{
    const size_t size = !newest_chunk ? FIRST_CHUNK : newest_chunk->size == FIRST_CHUNK ? SECOND_CHUNK : LARGEST_CHUNK;
    if (newest_chunk) {
        if (void* pages = map_pages(size)) {
            chunk* fresh = static_cast<chunk*>(pages);
            fresh->size = size;
            fresh->mapped = true;
            return fresh;
        }
    }
    chunk* fresh = check_mem(static_cast<chunk*>(std::malloc(size)));
    fresh->size = size;
    fresh->mapped = false;
    return fresh;
}

// A new block of rounded bytes at the unused end of the newest chunk, or of
// a new chunk when the rest is too small (the rest is then never used).
void* carve(size_t rounded)
{
    const size_t needed = sizeof(size_word) + rounded;
    if (needed > unused_size) {
        chunk* fresh = new_chunk();
        fresh->older = newest_chunk;
        newest_chunk = fresh;
        unused = reinterpret_cast<char*>(fresh + 1);
        unused_size = fresh->size - sizeof(chunk);
        ASAN_POISON_MEMORY_REGION(unused, unused_size);
    }
    void* block = unused + sizeof(size_word);
    unused += needed;
    unused_size -= needed;
    set_size_word(block, rounded);
    return block;
}

// Every chunk back to malloc, once no block is out.
void release_chunks()
{
    while (newest_chunk) {
        chunk* older = newest_chunk->older;
        ASAN_UNPOISON_MEMORY_REGION(newest_chunk, newest_chunk->size);
        if (newest_chunk->mapped)
            unmap_pages(newest_chunk, newest_chunk->size);
        else
            std::free(newest_chunk);
        newest_chunk = older;
    }
    unused = nullptr;
    unused_size = 0;
    for (void*& list : given_back)
        list = nullptr;
}

}  // namespace

void* take_record_block(size_t size)
{
    const size_t rounded = rounded_size(size);
    void* block;
    if (rounded > LARGEST_CARVED) {
        char* whole = check_mem(static_cast<char*>(std::malloc(sizeof(size_word) + rounded)));
        block = whole + sizeof(size_word);
        set_size_word(block, rounded);
    } else if (given_back[rounded / GRAIN]) {
        void*& list = given_back[rounded / GRAIN];
        block = list;
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
        list = *static_cast<void**>(block);
    } else {
        block = carve(rounded);
    }
    ++blocks_out;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void give_back_record_block(void* block)
{
    const size_t rounded = read_size_word(block);
    if (rounded > LARGEST_CARVED) {
        ASAN_UNPOISON_MEMORY_REGION(size_word_of(block), sizeof(size_word));
        std::free(size_word_of(block));
    } else {
        void*& list = given_back[rounded / GRAIN];
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
        *static_cast<void**>(block) = list;
        list = block;
        ASAN_POISON_MEMORY_REGION(block, rounded);
    }
    if (--blocks_out == 0)
        release_chunks();
}
