// The locator itself: 8 bytes in the section ".qxlocator" that the image
// linker overwrites when it attaches an image. They are read through a
// volatile pointer so that the compiler cannot fold the built-in template
// into the code.
#include "loader/locator_section.h"

#include <cstring>

#include "loader/image_format.h"
#include "loader/image_locator.h"

extern "C" __attribute__((used, section(".qxlocator"), aligned(4)))
const uint8_t qx_locator[8] = {'P', 'I', 'C', 'K', 'L', 'E', 0, 0};

namespace qx::locator {

Location decode(const uint8_t bytes[8]) {
  uint32_t offset = qx::image::readU32(bytes);
  if (std::memcmp(bytes, kTemplate, 4) == 0 || offset == 0) return {false, 0, kNoResourceTable};
  return {true, offset, qx::image::readU32(bytes + 4)};
}

Location read() {
  const volatile uint8_t* p = qx_locator;
  uint8_t bytes[8];
  for (int i = 0; i < 8; i++) bytes[i] = p[i];
  return decode(bytes);
}

}  // namespace qx::locator
