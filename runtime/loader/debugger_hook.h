// What a debugger needs to find the program's code: the runtime places the
// code and data blocks where memory is free, then records their addresses
// in qx_debug_image and calls qx_debug_image_loaded(), on which the script
// of `qxc build --debug` stops to load the program's debug information
// there (docs/debugging.md). Nothing else happens: without a debugger the
// call costs one empty function call at start-up.
#pragma once
#include <cstdint>

extern "C" {
struct QxDebugImage {
  uint32_t code;  // load address of the code block
  uint32_t data;  // load address of the data block
};
extern QxDebugImage qx_debug_image;
void qx_debug_image_loaded();
}

namespace qx::loader {

// Records the loaded image's blocks and makes the call above.
void announceImageToDebugger();

}  // namespace qx::loader
