// Reading the runtime's own locator (see image_locator.h): where the
// application image is, or that development mode is in force.
#pragma once
#include <cstdint>

namespace qx::locator {

struct Location {
  bool attached;                 // false: development mode
  uint32_t imageOffset;          // file offset of the image in the executable
  uint32_t resourceTableOffset;  // file offset, or kNoResourceTable
};

Location read();
// Decodes 8 locator bytes (exposed for tests).
Location decode(const uint8_t bytes[8]);

}  // namespace qx::locator
