// Entry points that hand out views of a string's bytes: the length-prefixed
// and zero-terminated views, and the four-character code.
#include <cstring>

#include "core/strings.h"

namespace {
// Never written: the views of the empty string.
const uint8_t kEmptyPString[2] = {0, 0};
const char kEmptyCString[1] = {0};
}  // namespace

extern "C" const uint8_t* StringToPString(QxString* s) { return s ? s->buffer : kEmptyPString; }

extern "C" const char* StringToCString(QxString* s) {
  return s ? reinterpret_cast<const char*>(s->buffer + 1) : kEmptyCString;
}

// The first four bytes in memory order as a little-endian word; shorter
// texts are padded with spaces, the empty string gives "????".
extern "C" uint32_t StringToOSType(QxString* s) {
  uint8_t code[4] = {'?', '?', '?', '?'};
  int32_t n = qx::strings::length(s);
  if (n > 0) {
    std::memset(code, ' ', 4);
    std::memcpy(code, s->buffer + 1, static_cast<size_t>(n < 4 ? n : 4));
  }
  return static_cast<uint32_t>(code[0]) | static_cast<uint32_t>(code[1]) << 8 |
         static_cast<uint32_t>(code[2]) << 16 | static_cast<uint32_t>(code[3]) << 24;
}
