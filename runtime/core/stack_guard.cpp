// The stack check of compiled code: the guard the entry code reads, and the
// raise of stackOverflowException near the end of the stack.
#include "core/stack_guard.h"

#include "core/exceptions.h"
#include "platform/thread_stack.h"

extern "C" void RuntimeStackGuard(uint32_t* guard) {
  if (!guard) return;
  uintptr_t low = 0, high = 0;
  bool known = qx::platform::currentStackBounds(&low, &high) && high - low > 2 * qx::stack_guard::kReserve;
  guard[0] = known ? static_cast<uint32_t>(low) : 0;
  guard[1] = known ? qx::stack_guard::kReserve : 0;
}

extern "C" void RuntimeStackCheck() {
  uintptr_t low = 0, high = 0;
  if (!qx::platform::currentStackBounds(&low, &high)) return;
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (here < low || here >= high || here - low >= qx::stack_guard::kReserve) return;
  qx::exceptions::raiseNewWithMessage("stackOverflowException",
                                      "The calls nest too deep: the stack is exhausted.");
}
