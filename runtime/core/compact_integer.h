// Compact integers: how the numbers and text lengths of the image's byte
// streams (application information, menu bars, window definitions) are
// stored. The toolchain writes them, the runtime reads them; both use this
// one definition.
//
// First byte: bit 7 more bytes follow, bit 6 negative, bits 0-5 the low
// magnitude bits; each further byte adds 7 bits (shifts 6, 13, 20, 27). The
// magnitude 0x80000000 stands for INT32_MIN with either sign.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qx::compact {

// Appends v to out (anything with push_back of a byte).
template <class Bytes>
void append(Bytes& out, int32_t v) {
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  uint8_t first = static_cast<uint8_t>((magnitude & 0x3F) | (v < 0 ? 0x40 : 0));
  magnitude >>= 6;
  if (magnitude) first |= 0x80;
  out.push_back(first);
  while (magnitude) {
    uint8_t b = magnitude & 0x7F;
    magnitude >>= 7;
    if (magnitude) b |= 0x80;
    out.push_back(b);
  }
}

// Reads one integer from bytes[*at, length). Gives false, with *at and *out
// unchanged, when the bytes end inside it or it runs past five bytes.
inline bool read(const uint8_t* bytes, size_t length, size_t* at, int32_t* out) {
  size_t pos = *at;
  if (pos >= length) return false;
  uint8_t first = bytes[pos++];
  uint32_t magnitude = first & 0x3F;
  bool more = first & 0x80;
  for (uint32_t shift = 6; more; shift += 7) {
    if (pos >= length || shift > 27) return false;
    uint8_t b = bytes[pos++];
    magnitude |= uint32_t(b & 0x7F) << shift;
    more = b & 0x80;
  }
  *at = pos;
  bool negative = first & 0x40;
  *out = negative && magnitude != 0x80000000u ? int32_t(0u - magnitude) : int32_t(magnitude);
  return true;
}

}  // namespace qx::compact
