// The stack check of compiled code. The image's entry code asks once for
// the main thread's guard, a record of two words in the image: the lowest
// address of the stack and the room to keep free above it. Every compiled
// function then computes (ESP - low) as an unsigned number and calls
// RuntimeStackCheck when it is below the room (a stack pointer outside
// that stack, on another thread, gives a large number and no call).
#pragma once
#include <cstdint>

extern "C" {
// Fills guard[0] with the lowest address of the calling thread's stack and
// guard[1] with the room to keep free; both 0 when the stack is unknown.
void RuntimeStackGuard(uint32_t* guard);
// Raises stackOverflowException when less than the room is left on the
// calling thread's stack; returns otherwise.
void RuntimeStackCheck();
}

namespace qx::stack_guard {

// Stack kept free for the runtime functions that the deepest compiled
// function calls, and for raising the exception.
constexpr uint32_t kReserve = 256 * 1024;

}  // namespace qx::stack_guard
