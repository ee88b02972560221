// The one growable array of fusedec, for the stacks and scratch texts whose
// size follows the input: the walk's stack of the macro table, the stack of
// texts being expanded, the argument being collected, the body being stored.
// It is kept from one use to the next, so once it has grown to the largest
// need it takes no more memory. A failed allocation is the fatal
// "Out of memory" of check_mem.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "fusedec/preproc/text_helpers.h"

template <typename T>
struct grow_buffer {
    static_assert(std::is_trivially_copyable<T>::value, "items are moved by realloc");

    T* items = nullptr;
    size_t count = 0;     // items in use
    size_t capacity = 0;  // items there is room for

    grow_buffer() = default;
    ~grow_buffer() { std::free(items); }
    grow_buffer(const grow_buffer&) = delete;
    grow_buffer& operator=(const grow_buffer&) = delete;

    // Room for at least needed items; the items in use stay where they are
    // in the array (which itself may move).
    void reserve(size_t needed)
    {
        if (needed > capacity)
            grow(needed);
    }

    void push(const T& item)
    {
        if (count == capacity)
            grow(count + 1);
        items[count++] = item;
    }

    T pop() { return items[--count]; }

    // Gives the memory back: empty, with no room.
    void release()
    {
        std::free(items);
        items = nullptr;
        count = 0;
        capacity = 0;
    }

private:
    static constexpr size_t FIRST_CAPACITY = 64;

    // At least doubles the room, so that n pushes copy O(n) items in all.
    void grow(size_t needed)
    {
        size_t larger = capacity ? capacity * 2 : FIRST_CAPACITY;
        if (larger < needed)
            larger = needed;
        items = check_mem(static_cast<T*>(std::realloc(items, larger * sizeof(T))));
        capacity = larger;
    }
};
