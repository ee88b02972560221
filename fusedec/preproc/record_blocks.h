// The memory of the macro table: its records and the leaves of its index.
// A header defines one name a line, and each definition needs one block;
// malloc's general path, which finds no freed memory to reuse while a header
// is read, cost more than the rest of storing a short definition. So blocks
// are carved from large chunks one after the other, a block given back
// (#undef, a replacing or dropped definition, an emptied leaf) is kept for
// the next block of its size, and when the last block is given back (the
// table destroyed at exit, or cleared) every chunk goes back to the system.
// The chunks grow, and past the first they are mapped with their pages
// taken in at once.
#pragma once

#include <cstddef>

// A block of at least size bytes, aligned for any record; "Out of memory"
// (fatal) when there is none.
void* take_record_block(size_t size);

// Gives back a block that take_record_block gave.
void give_back_record_block(void* block);
