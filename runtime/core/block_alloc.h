// The block allocator: sized small blocks (4-byte size classes up to 252
// bytes) from 8,192-byte chunks, larger blocks from the heap. The size is
// given on both allocation and release; blocks carry no header.
#pragma once
#include <cstdint>

namespace qx::blk {

void* alloc(int32_t n);             // n <= 0 gives nullptr
void release(void* p, int32_t n);   // n must be the size given to alloc
uint32_t smallBytesInUse();         // running total of small blocks in use

}  // namespace qx::blk
