// Runtime frames that run compiled handlers and hold something meanwhile: a
// per-control "inside its handler" flag that an exception cannot leave set,
// and a count that an exception cannot leak. When an exception passes such a
// frame (to be caught by compiled code further up), the unwinder clears the
// flag or releases the count on the way.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/unwinder.h"

namespace qx::ui {

// Sets the byte at pos of o, calls f(), clears the byte again. Returns
// false without calling f when the byte was already set.
template <typename F>
__attribute__((noinline)) bool guarded(QxObject* o, int32_t pos, F&& f) {
  uint8_t& flag = qx::objects::field<uint8_t>(o, pos);
  if (flag) return false;
  flag = 1;
  qx::unwind::Cleanup clear{reinterpret_cast<uintptr_t>(__builtin_frame_address(0)),
                            [](void* p) { *static_cast<uint8_t*>(p) = 0; }, &flag, nullptr};
  qx::unwind::pushCleanup(&clear);
  f();
  qx::unwind::popCleanup(&clear);
  flag = 0;
  return true;
}

// Calls f() while this frame owns one count of o, a result that the caller
// receives only if f() returns: when an exception passes instead, the count
// is released, since no one else will ever hold it.
template <typename F>
__attribute__((noinline)) void holding(QxObject* o, F&& f) {
  qx::unwind::Cleanup drop{reinterpret_cast<uintptr_t>(__builtin_frame_address(0)),
                           [](void* p) { qx::objects::release(static_cast<QxObject*>(p)); }, o, nullptr};
  qx::unwind::pushCleanup(&drop);
  f();
  qx::unwind::popCleanup(&drop);
}

}  // namespace qx::ui
