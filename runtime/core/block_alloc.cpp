// The block allocator. Small blocks (up to 252 bytes, in 4-byte size classes)
// come from 8,192-byte chunks and go back to per-class free lists threaded
// through their first word; pools never return memory to the heap. Larger
// blocks come from the heap. One lock guards the pools and the heap calls.
#include "core/block_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <sched.h>

namespace qx::blocks {
namespace {

constexpr int kClasses = 63;          // classes 1..63: 4..252 bytes
constexpr int32_t kChunkBytes = 8192;

struct FreeBlock {
  FreeBlock* next;
};

// The allocator's critical section: one atomic exchange to enter, a plain
// release store to leave. Waiters yield, so a preempted holder is not starved.
class SpinLock {
 public:
  void lock() {
    while (flag_.test_and_set(std::memory_order_acquire)) sched_yield();
  }
  void unlock() { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

struct Guard {
  explicit Guard(SpinLock& l) : lock(l) { lock.lock(); }
  ~Guard() { lock.unlock(); }
  SpinLock& lock;
};

struct Pools {
  SpinLock lock;
  FreeBlock* freeList[kClasses + 1] = {};
  char* chunkNext = nullptr;
  int32_t chunkLeft = 0;
  uint32_t smallInUse = 0;
};

Pools& pools() {
  static Pools p;
  return p;
}

void* carve(Pools& p, int32_t bytes) {
  if (p.chunkLeft < bytes) {
    char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
    if (!chunk) outOfMemory(kChunkBytes);
    p.chunkNext = chunk;  // the rest of the old chunk is abandoned
    p.chunkLeft = kChunkBytes;
  }
  void* block = p.chunkNext;
  p.chunkNext += bytes;
  p.chunkLeft -= bytes;
  return block;
}

}  // namespace

// Running out of memory cannot be recovered from; say so and fail loudly
// rather than ending quietly with a success status.
void outOfMemory(uint64_t bytes) {
  std::fprintf(stderr, "QX: out of memory (a request for %llu bytes failed); the application must shut down.\n",
               static_cast<unsigned long long>(bytes));
  std::fflush(stderr);
  std::_Exit(71);
}

void* alloc(int32_t n) {
  if (n <= 0) return nullptr;
  Pools& p = pools();
  int32_t c = static_cast<int32_t>((int64_t{n} + 3) / 4);  // n + 3 may pass INT32_MAX
  Guard guard(p.lock);
  if (c > kClasses) {
    void* big = std::malloc(static_cast<size_t>(c) * 4);
    if (!big) outOfMemory(n);
    return big;
  }
  void* block;
  if (FreeBlock* head = p.freeList[c]) {
    p.freeList[c] = head->next;
    block = head;
  } else {
    block = carve(p, c * 4);
  }
  p.smallInUse += static_cast<uint32_t>(c * 4);
  return block;
}

void release(void* block, int32_t n) {
  if (!block || n <= 0) return;
  Pools& p = pools();
  int32_t c = static_cast<int32_t>((int64_t{n} + 3) / 4);  // n + 3 may pass INT32_MAX
  Guard guard(p.lock);
  if (c > kClasses) {
    std::free(block);
    return;
  }
  FreeBlock* fb = static_cast<FreeBlock*>(block);
  fb->next = p.freeList[c];
  p.freeList[c] = fb;
  p.smallInUse -= static_cast<uint32_t>(c * 4);
}

uint32_t smallBytesInUse() {
  Pools& p = pools();
  Guard guard(p.lock);
  return p.smallInUse;
}

}  // namespace qx::blocks
