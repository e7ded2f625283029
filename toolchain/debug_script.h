// The gdb script that `qxc build --debug` writes beside a program. The
// runtime places the program's code and data where memory is free when it
// starts, so the debug information (the assembler's object, kept beside the
// program) can only be loaded once the runtime has done so: the runtime
// calls qx_debug_image_loaded() with the addresses in qx_debug_image, and
// the script loads the object there and lets the program go on.
#pragma once
#include <string>

namespace qxc {

// Byte offset of the program's .data section in the image's data block
// (behind the block's two fixed words).
constexpr unsigned kDataSectionOffset = 8;

// The script for the debug object at `objectPath`.
std::string debugScript(const std::string& objectPath);

}  // namespace qxc
