// The block allocator: sized small blocks (4-byte size classes up to 252
// bytes) from 8,192-byte chunks, larger blocks from the heap. The size is
// given on both allocation and release; blocks carry no header.
#pragma once
#include <cstdint>

namespace qx::blocks {

void* alloc(int32_t n);             // n <= 0 gives nullptr
void release(void* p, int32_t n);   // n must be the size given to alloc
uint32_t smallBytesInUse();         // running total of small blocks in use

// Ends the process with a message and status 71: memory exhaustion cannot be
// recovered from. Every runtime store that takes memory from the heap ends
// this way, so a failed request never goes on as a smaller or empty block.
[[noreturn]] void outOfMemory(uint64_t bytes);

}  // namespace qx::blocks
