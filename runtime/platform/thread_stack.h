// The extent of the calling thread's stack, so that the exception unwinder
// reads only memory that belongs to it.
#pragma once
#include <cstdint>

namespace qx::platform {

// [low, high) of the calling thread's stack; false when it cannot be told.
bool currentStackBounds(uintptr_t* low, uintptr_t* high);

}  // namespace qx::platform
