// The first 16 bytes of a name, NUL-padded, as two big-endian words: the
// macro table's index and its hash of names compare these in place of the
// names' texts, which lie in the records, elsewhere in memory. Comparing
// the words compares the bytes as unsigned, a shorter name first. A name
// shorter than 16 bytes ends inside its head, whose last byte is then a NUL.
#pragma once

#include <cstdint>
#include <cstring>

struct key_head {
    uint64_t high;
    uint64_t low;
};

constexpr size_t HEAD_BYTES = sizeof(key_head);

// The eight bytes as one number whose order is theirs as unsigned bytes.
inline uint64_t big_endian_word(const unsigned char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

inline key_head head_of(const char* key)
{
    unsigned char bytes[HEAD_BYTES] = {};
    std::memcpy(bytes, key, strnlen(key, HEAD_BYTES));
    return key_head{big_endian_word(bytes), big_endian_word(bytes + 8)};
}

// Whether the name ends inside its head: then the head is the whole name.
inline bool head_is_whole(const key_head& head)
{
    return (head.low & 0xff) == 0;
}

inline bool same_head(const key_head& a, const key_head& b)
{
    return (a.high == b.high) & (a.low == b.low);
}

// Whether head a sorts below head b. Both words are compared without a
// branch, so a search of keys in no order mispredicts nothing here.
inline bool head_below(const key_head& a, const key_head& b)
{
    return (a.high < b.high) | ((a.high == b.high) & (a.low < b.low));
}
