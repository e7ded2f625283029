// The stack check of compiled code, and stack overflow anywhere else.
//
// Every thread that runs compiled code keeps a guard of two words in its
// thread-local storage: the lowest address of its stack and the room to
// keep free above it. The image's entry code asks once for the offset of
// that guard from the thread pointer (RuntimeThreadStackGuard); every
// compiled function then computes (ESP - low) as an unsigned number through
// %gs and calls RuntimeStackCheck when it is below the room. A thread
// without a guard has both words 0, which never calls.
//
// Code that runs out of stack between those checks (runtime code, or
// compiled code built without them) faults in the guard area below the
// stack; the thread then raises stackOverflowException from the innermost
// frame called by compiled code that still has room (see
// platform/stack_overflow.h), or, with no such frame, ends the program
// with the message.
#pragma once
#include <cstdint>

extern "C" {
// Arms the calling thread, then fills guard[0] with the offset of every
// thread's guard from its thread pointer (%gs:0) and guard[1] with 0.
void RuntimeThreadStackGuard(uint32_t* guard);
// The form of images whose check compares with the main thread's stack
// only: arms the calling thread, then fills guard[0] with the lowest
// address of its stack and guard[1] with the room; both 0 when unknown.
void RuntimeStackGuard(uint32_t* guard);
// Raises stackOverflowException when less than the room is left on the
// calling thread's stack; returns otherwise.
void RuntimeStackCheck();
}

namespace qx::stack_guard {

// Stack kept free for the runtime functions that the deepest compiled
// function calls, and for raising the exception.
constexpr uint32_t kReserve = 256 * 1024;
// The part of it that the Destructors run by a dispatch leave free.
constexpr uint32_t kDispatchReserve = 32 * 1024;

// Gives the calling thread its guard and the handling of faults at the end
// of its stack; a thread the runtime starts disarms before it ends.
void armThread();
void disarmThread();

}  // namespace qx::stack_guard
