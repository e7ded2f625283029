// Event dispatch boundary: marks this frame as the unwinder's barrier for
// the call. Nothing is held here that a jump could skip: no exception passes
// this frame, so the keep-alive count is always given back.
#include "ui/event_boundary.h"

#include <cstdint>

#include "core/unwinder.h"

namespace qx::ui {

__attribute__((noinline)) void atBoundary(QxObject* keepAlive, BoundaryCall call, void* data) {
  auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t outer = qx::unwind::setBarrier(frame);
  qx::objects::retain(keepAlive);
  call(data);
  qx::objects::release(keepAlive);
  qx::unwind::setBarrier(outer);
}

}  // namespace qx::ui
