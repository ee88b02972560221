// What fusedec asks of the compiler beyond standard C++17, in one place. Each
// is a hint or a check that changes no result, with a fallback for any other
// C++17 compiler: GCC and Clang get the hint, others build without it.
#pragma once

#include <cstddef>

#if defined(__GNUC__) || defined(__clang__)
#define FUSEKIT_GNU_EXTENSIONS 1
#else
#define FUSEKIT_GNU_EXTENSIONS 0
#endif

// Asks for the memory at address to be brought into the cache for a read
// that comes soon. It pays where a loop reads records scattered over a large
// table in an order known ahead: the walk of the macro table and the end of
// a deep expansion (see bench/README.md).
inline void prefetch(const void* address)
{
#if FUSEKIT_GNU_EXTENSIONS
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// The function takes a printf format as argument number format_index and its
// arguments from first_arg on: the compiler checks them against each other.
#if FUSEKIT_GNU_EXTENSIONS
#define PRINTF_LIKE(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define PRINTF_LIKE(format_index, first_arg)
#endif

// Under the address sanitizer, memory that an allocator of fusedec's own
// holds but has not handed out is marked unaddressable, so that a read or
// write of it is caught as it would be for the heap's own blocks; elsewhere
// these do nothing.
#if defined(__SANITIZE_ADDRESS__)
#define FUSEKIT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUSEKIT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef FUSEKIT_ADDRESS_SANITIZER
#define FUSEKIT_ADDRESS_SANITIZER 0
#endif

#if FUSEKIT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

inline void poison_memory(const void* address, size_t size)
{
#if FUSEKIT_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

inline void unpoison_memory(const void* address, size_t size)
{
#if FUSEKIT_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}
