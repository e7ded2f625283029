// Reading the byte streams stored in the application image (the application
// information stream, menu-bar streams, window definitions): raw bytes,
// 32-bit words, compact integers and counted strings. Every read reports
// whether its bytes were there; a failed read leaves the field it would have
// filled and the reading position as they were.
#pragma once
#include <cstdint>

#include "core/strings.h"

namespace qx {

class StreamReader {
 public:
  StreamReader(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(length) {}

  bool readBytes(void* out, uint32_t n);
  bool readByte(uint8_t* out);
  bool readU32(uint32_t* out);     // little-endian
  bool readU32Big(uint32_t* out);  // big-endian fields
  // First byte: bit 7 more bytes follow, bit 6 negative, bits 0-5 the low
  // magnitude bits; further bytes add 7 bits each (shifts 6, 13, 20, 27).
  bool readCompact(int32_t* out);
  // A compact length L, then L bytes; L below 1 is the empty string. The
  // view points into the stream.
  bool readCountedBytes(const uint8_t** text, int32_t* n);
  // The same as a String owned by the caller (null for the empty string).
  bool readCountedString(QxString** out);

  uint32_t position() const { return pos_; }
  uint32_t remaining() const { return length_ - pos_; }

 private:
  const uint8_t* bytes_;
  uint32_t length_;
  uint32_t pos_ = 0;
};

}  // namespace qx
