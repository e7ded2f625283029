// The image stream reader.
#include "loader/stream_reader.h"

namespace qx::rd {

bool Reader::take(int32_t n, const uint8_t** out) {
  // Once a read fails every later one fails too; comparing n with end - p avoids forming a pointer
  // past the end.
  if (!ok || n < 0 || n > end - p) return ok = false;
  *out = p;
  p += n;
  return true;
}

bool Reader::byte(uint8_t* out) {
  const uint8_t* b;
  if (!take(1, &b)) return false;
  *out = b[0];
  return true;
}

bool Reader::u32(uint32_t* out) {
  const uint8_t* b;
  if (!take(4, &b)) return false;
  *out = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

bool Reader::u32be(uint32_t* out) {
  const uint8_t* b;
  if (!take(4, &b)) return false;
  *out = static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
  return true;
}

// First byte: bit 7 more, bit 6 negative, bits 0-5 the low magnitude bits;
// further bytes: bit 7 more, bits 0-6 at shifts 6, 13, 20, 27.
bool Reader::compact(int32_t* out) {
  const uint8_t* save = p;
  uint8_t b;
  if (!byte(&b)) return false;
  bool negative = b & 0x40;
  uint32_t magnitude = b & 0x3F;
  // For example, bytes 0x85 0x01 give magnitude 5 from the first byte plus 1 << 6 from the second,
  // so 69; the shift limit allows at most five bytes.
  for (int shift = 6; b & 0x80; shift += 7) {
    if (!byte(&b) || shift > 27) {
      // A number that runs too long or is cut off puts the position back where it started.
      p = save;
      return ok = false;
    }
    magnitude |= static_cast<uint32_t>(b & 0x7F) << shift;
  }
  // 0x80000000 is cast directly, which gives the most negative value whether or not the negative
  // bit was set.
  if (magnitude == 0x80000000u || !negative) *out = static_cast<int32_t>(magnitude);
  else *out = static_cast<int32_t>(0u - magnitude);
  return true;
}

bool Reader::counted(QxString** out) {
  int32_t n;
  if (!compact(&n)) return false;
  // A length below 1 reads no bytes and still succeeds with a null string.
  if (n < 1) {
    *out = nullptr;
    return true;
  }
  const uint8_t* b;
  if (!take(n, &b)) return false;
  *out = qx::str::make(b, n);
  return true;
}

}  // namespace qx::rd
