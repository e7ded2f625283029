// The running executable's own file, through the kernel's /proc link (which
// also names the emulated program when i386 code runs under an emulator).
#include "platform/own_executable.h"

namespace qx::platform {

const char* ownExecutablePath() { return "/proc/self/exe"; }

}  // namespace qx::platform
