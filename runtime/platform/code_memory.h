// Memory for the application's machine code: writable while it is filled
// and patched, executable afterwards, never both at once.
#pragma once
#include <cstdint>

namespace qx::platform {

// Fresh read/write memory of at least n bytes (n may be 0); null on failure.
uint8_t* allocateCodeMemory(uint32_t n);
// Switches the memory between read + execute and read + write.
bool makeCodeExecutable(uint8_t* p, uint32_t n);
bool makeCodeWritable(uint8_t* p, uint32_t n);

}  // namespace qx::platform
