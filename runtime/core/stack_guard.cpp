// The stack check of compiled code: the per-thread guard it reads, the raise
// of stackOverflowException near the end of the stack, and the frame at
// which a thread that faulted there goes on.
#include "core/stack_guard.h"

#include <mutex>

#include "core/exceptions.h"
#include "core/unwinder.h"
#include "platform/stack_overflow.h"
#include "platform/thread_stack.h"

namespace qx::stack_guard {
namespace {

constexpr const char* kMessage = "The calls nest too deep: the stack is exhausted.";
constexpr const char* kEndMessage =
    "The calls nest too deep: the stack is exhausted.\nThe application must shut down.";
// Stack that raising the exception may use below the frame it starts from.
constexpr uintptr_t kRaiseRoom = 64 * 1024;

// {low, room} of this thread's stack; compiled code reads it through %gs,
// so it lives in the static thread-local block at one offset for all.
__attribute__((tls_model("initial-exec"))) thread_local uint32_t tGuard[2];
std::once_flag gHandlingOnce;

uint32_t word(uintptr_t a) { return *reinterpret_cast<const uint32_t*>(a); }

// The frame of a function that compiled code called (its return address is
// a call site of compiled code) with room below it: first along the
// saved-EBP chain, else among the words above esp (a runtime function
// without a frame pointer may have left EBP holding anything). When the
// fault came while an earlier one was being raised (the chain passes the
// resume frame, whose return address is 0), only frames above the one
// chosen then will do, so that the raise cannot fault there again forever.
uintptr_t chooseFrame(uintptr_t ebp, uintptr_t esp, uintptr_t low, uintptr_t high) {
  auto chain = [&](auto visit) {
    for (uintptr_t f = ebp; f >= esp && f >= low && f + 8 <= high; f = word(f)) {
      if (visit(f)) return f;
      if (word(f) <= f) break;
    }
    return uintptr_t{0};
  };
  uintptr_t floor = 0;
  chain([&](uintptr_t f) {
    if (word(f + 4) == 0 && word(f) > floor) floor = word(f);
    return false;
  });
  auto fits = [&](uintptr_t f) {
    return f > floor && f >= low + kRaiseRoom && f + 8 <= high && qx::unwind::isCompiledCallSite(word(f + 4));
  };
  if (uintptr_t f = chain(fits)) return f;
  for (uintptr_t a = esp < low + kRaiseRoom ? low + kRaiseRoom : esp & ~uintptr_t{3}; a + 8 <= high; a += 4)
    if (fits(a) && word(a) > a && word(a) < high) return a;
  return 0;
}

// Entered, on the stack below the chosen frame, as if its function had
// called it.
__attribute__((noinline)) void resumeAfterOverflow() {
  qx::exceptions::raiseNewWithMessage("stackOverflowException", kMessage);
}

void fillGuard() {
  uintptr_t low = 0, high = 0;
  bool known = qx::platform::currentStackBounds(&low, &high) && high - low > 2 * kReserve;
  tGuard[0] = known ? static_cast<uint32_t>(low) : 0;
  tGuard[1] = known ? kReserve : 0;
  std::call_once(gHandlingOnce, [] {
    qx::platform::setOverflowHandling(chooseFrame, resumeAfterOverflow, kEndMessage,
                                      qx::exceptions::kUnhandledExitStatus);
  });
  if (known) qx::platform::armThreadForOverflow(low, high);
}

}  // namespace

void armThread() { fillGuard(); }

void disarmThread() {
  qx::platform::disarmThreadForOverflow();
  tGuard[0] = tGuard[1] = 0;
}

}  // namespace qx::stack_guard

extern "C" void RuntimeThreadStackGuard(uint32_t* guard) {
  qx::stack_guard::armThread();
  if (!guard) return;
  uintptr_t threadPointer;
  asm("movl %%gs:0, %0" : "=r"(threadPointer));
  guard[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&qx::stack_guard::tGuard[0]) - threadPointer);
  guard[1] = 0;
}

extern "C" void RuntimeStackGuard(uint32_t* guard) {
  qx::stack_guard::armThread();
  if (!guard) return;
  guard[0] = qx::stack_guard::tGuard[0];
  guard[1] = qx::stack_guard::tGuard[1];
}

// While an exception is dispatched, the Destructors of the objects that
// the frames being left hold run below the frame that raised it, often a
// stack overflow's: they may use the room kept for the runtime down to
// kDispatchReserve, which still leaves room to raise from there.
extern "C" void RuntimeStackCheck() {
  uintptr_t low = 0, high = 0;
  if (!qx::platform::currentStackBounds(&low, &high)) return;
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uint32_t reserve = qx::unwind::dispatching() ? qx::stack_guard::kDispatchReserve : qx::stack_guard::kReserve;
  if (here < low || here >= high || here - low >= reserve) return;
  qx::exceptions::raiseNewWithMessage("stackOverflowException", qx::stack_guard::kMessage);
}
