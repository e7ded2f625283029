// The block allocator: size classes, reuse through free lists, the running
// total of small bytes, large blocks and the out-of-memory exit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/block_alloc.h"

namespace blk = qx::blk;

TEST(BlockAlloc, SizesRoundUpToWordsAndAreCounted) {
  const std::pair<int32_t, uint32_t> cases[] = {{1, 4}, {4, 4}, {5, 8}, {250, 252}, {252, 252}, {253, 0}, {8000, 0}};
  for (const auto& [n, counted] : cases) {
    uint32_t before = blk::smallBytesInUse();
    void* p = blk::alloc(n);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, static_cast<size_t>(n));  // the whole request is usable
    EXPECT_EQ(blk::smallBytesInUse() - before, counted) << n;
    blk::release(p, n);
    EXPECT_EQ(blk::smallBytesInUse(), before) << n;
  }
  EXPECT_EQ(blk::alloc(0), nullptr);
  EXPECT_EQ(blk::alloc(-4), nullptr);
}

TEST(BlockAlloc, ReleasedBlocksAreReusedLastInFirstOut) {
  void* a = blk::alloc(24);
  void* b = blk::alloc(24);
  blk::release(a, 24);
  blk::release(b, 24);
  EXPECT_EQ(blk::alloc(21), b);  // same class (24 bytes): head of the free list
  EXPECT_EQ(blk::alloc(24), a);
  blk::release(a, 24);
  blk::release(b, 24);
}

TEST(BlockAlloc, ManyBlocksAcrossChunksDoNotOverlap) {
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 3000; i++) {  // several 8 KiB chunks, mixed classes
    int32_t n = 4 + (i % 63) * 4;
    auto* p = static_cast<unsigned char*>(blk::alloc(n));
    std::memset(p, i & 0xFF, static_cast<size_t>(n));
    blocks.push_back(p);
  }
  for (int i = 0; i < 3000; i++) {
    int32_t n = 4 + (i % 63) * 4;
    for (int k = 0; k < n; k++) ASSERT_EQ(blocks[i][k], i & 0xFF) << "block " << i << " overwritten";
    blk::release(blocks[i], n);
  }
}

TEST(BlockAllocDeathTest, OutOfMemoryFailsLoudly) {
  EXPECT_EXIT(
      {
        for (;;) blk::alloc(512 << 20);  // never touched, so no real memory is used
      },
      ::testing::ExitedWithCode(71), "out of memory");
}
