// Memory for records that are many, small and mostly kept to the end of the
// run, as the macro records of a large header are: blocks carved one after
// the other from chunks, so a record costs its own bytes and no allocator's
// header or rounding, and the records of a header lie in the order they
// were made. The chunks grow from a few kilobytes (a small header touches
// no more memory than before) to LARGEST_CHUNK, one huge page, so that a
// lookup in a large table waits less for the records it reads all over
// them. A block can be given back at any time; a chunk goes back to the heap
// once all its blocks have. A failed allocation is the fatal
// "Out of memory" of check_mem.
#pragma once

#include <cstddef>

#include "fusedec/floor/platform.h"

namespace record_arena {

constexpr size_t FIRST_CHUNK = size_t{1} << 13;
constexpr size_t LARGEST_CHUNK = HUGE_PAGE;
// A block larger than this gets a chunk of its own, at the size it needs.
constexpr size_t LARGEST_SHARED_BLOCK = LARGEST_CHUNK / 8;

// A block of size bytes, aligned for any record of pointers and integers.
void* take(size_t size);

// Gives back a block from take.
void give_back(void* block);

}  // namespace record_arena
