// Tests of the record arena: blocks that keep their bytes and do not
// overlap, however many and in whatever order they are given back, and
// blocks too large to share a chunk.
#include "fusedec/floor/record_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct taken {
    unsigned char* block;
    size_t size;
    unsigned char fill;
};

taken take_filled(size_t size, unsigned char fill)
{
    auto* block = static_cast<unsigned char*>(record_arena::take(size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u) << size;
    std::memset(block, fill, size);
    return {block, size, fill};
}

void expect_intact(const taken& t)
{
    for (size_t i = 0; i < t.size; ++i)
        if (t.block[i] != t.fill) {
            ADD_FAILURE() << "byte " << i << " of a block of " << t.size << " changed";
            return;
        }
}

// Blocks of many sizes, over several chunks and a few of their own; half of
// them given back in an interleaved order, then as many taken again (which
// refill the chunk being filled and new ones): every block still held keeps
// its bytes, so none overlaps another.
TEST(RecordArenaTest, BlocksKeepTheirBytesAsOthersComeAndGo)
{
    const size_t sizes[] = {1, 7, 8, 9, 79, 80, 200, 4096, record_arena::LARGEST_SHARED_BLOCK + 1,
                            record_arena::LARGEST_CHUNK + 100};
    std::vector<taken> held;
    for (int round = 0; round < 3000; ++round)
        for (size_t size : sizes)
            if (size < 4096 || round % 100 == 0)
                held.push_back(take_filled(size, static_cast<unsigned char>(held.size() * 37 + 1)));
    std::vector<taken> kept;
    for (size_t i = 0; i < held.size(); ++i) {
        if (i % 3 == 1 || i % 7 == 0)
            record_arena::give_back(held[i].block);
        else
            kept.push_back(held[i]);
    }
    for (int i = 0; i < 20000; ++i)
        kept.push_back(take_filled(sizes[i % 6], static_cast<unsigned char>(i * 11 + 3)));
    for (const taken& t : kept)
        expect_intact(t);
    for (const taken& t : kept)
        record_arena::give_back(t.block);
}

// With every block given back, the chunk being filled is filled again from
// its start: a record made and dropped over and over (a header read again and
// again) takes the same memory each time instead of growing the arena.
TEST(RecordArenaTest, AnEmptiedChunkIsFilledAgainFromItsStart)
{
    void* const first = record_arena::take(80);
    record_arena::give_back(first);
    for (int i = 0; i < 10000; ++i) {
        void* const again = record_arena::take(80);
        ASSERT_EQ(again, first) << i;
        record_arena::give_back(again);
    }
}

}  // namespace
