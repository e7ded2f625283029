// The block allocator: size classes, reuse through free lists, the running
// total of small bytes, large blocks and the out-of-memory exit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/block_alloc.h"

namespace blocks = qx::blocks;

TEST(BlockAlloc, SizesRoundUpToWordsAndAreCounted) {
  const std::pair<int32_t, uint32_t> cases[] = {{1, 4}, {4, 4}, {5, 8}, {250, 252}, {252, 252}, {253, 0}, {8000, 0}};
  for (const auto& [n, counted] : cases) {
    uint32_t before = blocks::smallBytesInUse();
    void* p = blocks::alloc(n);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, static_cast<size_t>(n));  // the whole request is usable
    EXPECT_EQ(blocks::smallBytesInUse() - before, counted) << n;
    blocks::release(p, n);
    EXPECT_EQ(blocks::smallBytesInUse(), before) << n;
  }
  EXPECT_EQ(blocks::alloc(0), nullptr);
  EXPECT_EQ(blocks::alloc(-4), nullptr);
}

TEST(BlockAlloc, ReleasedBlocksAreReusedLastInFirstOut) {
  void* a = blocks::alloc(24);
  void* b = blocks::alloc(24);
  blocks::release(a, 24);
  blocks::release(b, 24);
  EXPECT_EQ(blocks::alloc(21), b);  // same class (24 bytes): head of the free list
  EXPECT_EQ(blocks::alloc(24), a);
  blocks::release(a, 24);
  blocks::release(b, 24);
}

TEST(BlockAlloc, ManyBlocksAcrossChunksDoNotOverlap) {
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 3000; i++) {  // several 8 KiB chunks, mixed classes
    int32_t n = 4 + (i % 63) * 4;
    auto* p = static_cast<unsigned char*>(blocks::alloc(n));
    std::memset(p, i & 0xFF, static_cast<size_t>(n));
    blocks.push_back(p);
  }
  for (int i = 0; i < 3000; i++) {
    int32_t n = 4 + (i % 63) * 4;
    for (int k = 0; k < n; k++) ASSERT_EQ(blocks[i][k], i & 0xFF) << "block " << i << " overwritten";
    blocks::release(blocks[i], n);
  }
}

TEST(BlockAllocDeathTest, OutOfMemoryFailsLoudly) {
  EXPECT_EXIT(
      {
        for (;;) blocks::alloc(512 << 20);  // never touched, so no real memory is used
      },
      ::testing::ExitedWithCode(71), "out of memory");
}
