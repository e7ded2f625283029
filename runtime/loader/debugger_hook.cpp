// The debugger's hook: where the program's code and data were placed.
#include "loader/debugger_hook.h"

#include "core/loaded_image.h"

extern "C" {
QxDebugImage qx_debug_image = {0, 0};

// Kept out of line and not folded away, so that a breakpoint on it holds.
__attribute__((noinline, used)) void qx_debug_image_loaded() { asm volatile("" ::: "memory"); }
}

namespace qx::loader {

void announceImageToDebugger() {
  const auto& image = qx::image::loaded();
  qx_debug_image.code = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image.code));
  qx_debug_image.data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image.data));
  qx_debug_image_loaded();
}

}  // namespace qx::loader
