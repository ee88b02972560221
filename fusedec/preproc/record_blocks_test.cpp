// Tests of the memory of macro records: blocks of every size keep their
// bytes apart, given-back memory is used again, and the whole store can be
// emptied and filled again.
#include "fusedec/preproc/record_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct taken_block {
    unsigned char* bytes;
    size_t size;
};

// Takes blocks of sizes 1 to 1500 bytes (past the largest carved size), over
// and over to some 5 MB in all, so that chunks of every size are carved,
// the large mapped ones included; each block is filled with a pattern of its
// own.
std::vector<taken_block> take_many()
{
    std::vector<taken_block> blocks;
    for (int pass = 0; pass < 32; ++pass) {
        for (size_t size = 1; size <= 1500; size += 7) {
            auto* bytes = static_cast<unsigned char*>(take_record_block(size));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 8, 0u) << size;
            std::memset(bytes, static_cast<int>(blocks.size() % 251), size);
            blocks.push_back({bytes, size});
        }
    }
    return blocks;
}

void expect_patterns_kept(const std::vector<taken_block>& blocks)
{
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t at = 0; at < blocks[i].size; ++at)
            ASSERT_EQ(blocks[i].bytes[at], i % 251) << "block " << i << " byte " << at;
}

TEST(RecordBlocksTest, BlocksOfEverySizeKeepTheirBytesApart)
{
    // Twice: giving back every block empties the store, which then fills again.
    for (int round = 0; round < 2; ++round) {
        const std::vector<taken_block> blocks = take_many();
        expect_patterns_kept(blocks);
        for (const taken_block& b : blocks)
            give_back_record_block(b.bytes);
    }
}

TEST(RecordBlocksTest, GivenBackMemoryIsUsedAgain)
{
    void* keep = take_record_block(100);  // so the store stays in use
    void* first = take_record_block(113);
    void* second = take_record_block(113);
    give_back_record_block(first);
    EXPECT_EQ(take_record_block(116), first);  // the same size, rounded
    give_back_record_block(first);
    // Defining and removing a name over and over takes no more memory.
    for (int i = 0; i < 1000; ++i) {
        void* block = take_record_block(113);
        ASSERT_EQ(block, first);
        give_back_record_block(block);
    }
    give_back_record_block(second);
    give_back_record_block(keep);
}

}  // namespace
