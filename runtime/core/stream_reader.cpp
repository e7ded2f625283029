// The stream reader: bounds-checked reads over a byte range.
#include "core/stream_reader.h"

#include "core/compact_integer.h"

#include <cstring>

namespace qx {

bool StreamReader::readBytes(void* out, uint32_t n) {
  // remaining() is length minus position, so this check cannot overflow the way pos_ + n could. A
  // short read copies nothing and leaves pos_ where it was.
  if (n > remaining()) return false;
  std::memcpy(out, bytes_ + pos_, n);
  pos_ += n;
  return true;
}

bool StreamReader::readByte(uint8_t* out) { return readBytes(out, 1); }

bool StreamReader::readU32(uint32_t* out) {
  uint8_t b[4];
  if (!readBytes(b, 4)) return false;
  *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

bool StreamReader::readU32Big(uint32_t* out) {
  uint8_t b[4];
  if (!readBytes(b, 4)) return false;
  *out = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
  return true;
}

bool StreamReader::readCompact(int32_t* out) {
  // compact::read advances a copy of the position, so pos_ moves only when the read succeeds.
  size_t at = pos_;
  if (!compact::read(bytes_, length_, &at, out)) return false;
  pos_ = uint32_t(at);
  return true;
}

bool StreamReader::readCountedBytes(const uint8_t** text, int32_t* n) {
  uint32_t start = pos_;
  int32_t length;
  if (!readCompact(&length)) return false;
  // A zero or negative length is the empty string, and its length bytes stay consumed.
  if (length < 1) {
    *text = nullptr;
    *n = 0;
    return true;
  }
  if (uint32_t(length) > remaining()) {
    // A length longer than the bytes left also rewinds past the length itself, so the failed read
    // leaves the position where it started.
    pos_ = start;
    return false;
  }
  *text = bytes_ + pos_;
  *n = length;
  pos_ += uint32_t(length);
  return true;
}

bool StreamReader::readCountedString(QxString** out) {
  const uint8_t* text;
  int32_t n;
  if (!readCountedBytes(&text, &n)) return false;
  *out = n > 0 ? qx::strings::make(text, n) : nullptr;
  return true;
}

}  // namespace qx
