// Parts of strings (Left, Right, Mid), lengths and character codes, with
// their double-byte variants that count a lead byte and its trail byte as
// one character.
#include "core/char_classes.h"
#include "core/string_library.h"

namespace qx::sl {

int32_t charStart(QxString* s, int64_t n) {
  int32_t len = str::length(s);
  if (n < 1 || len == 0) return 0;
  const cc::Tables& t = cc::tables();
  const uint8_t* p = (const uint8_t*)str::text(s);
  const uint8_t* end = p + len;
  int32_t pos = 0;
  for (int64_t c = 1; c < n; c++) {
    if (pos >= len) return len + 1;
    pos += cc::charBytes(t, p + pos, end);
  }
  return pos >= len ? len + 1 : pos + 1;
}

int32_t charLast(QxString* s, int64_t n) {
  int32_t len = str::length(s);
  if (n < 1) return 0;
  int32_t start = charStart(s, n);
  if (start == 0 || start > len) return len + 1;
  const uint8_t* p = (const uint8_t*)str::text(s);
  return start - 1 + cc::charBytes(cc::tables(), p + start - 1, p + len);
}

int32_t charCount(QxString* s) {
  int32_t len = str::length(s);
  const cc::Tables& t = cc::tables();
  const uint8_t* p = (const uint8_t*)str::text(s);
  const uint8_t* end = p + len;
  int32_t count = 0;
  while (p < end) {
    p += cc::charBytes(t, p, end);
    count++;
  }
  return count;
}

}  // namespace qx::sl

using namespace qx;

extern "C" {

QxString* StringLeft(QxString* s, int32_t n) { return str::left(s, n); }
QxString* StringRight(QxString* s, int32_t n) { return str::right(s, n); }

// Starts below 1 count as 1.
QxString* StringMid2(QxString* s, int32_t start) {
  if (start < 1) start = 1;
  return str::tail(s, start - 1);
}

QxString* StringMid3(QxString* s, int32_t start, int32_t count) {
  if (start < 1) start = 1;
  return str::mid(s, start - 1, count);
}

int32_t StringLen(QxString* s) { return str::length(s); }

int32_t StringAsc(QxString* s) { return str::length(s) ? (uint8_t)str::text(s)[0] : 0; }

QxString* StringChr(int32_t code) {
  uint8_t b = uint8_t(code);
  return str::make(&b, 1);
}

QxString* StringDBCSLeft(QxString* s, int32_t n) {
  if (!cc::isDoubleByte()) return StringLeft(s, n);
  return str::left(s, sl::charLast(s, n));
}

QxString* StringDBCSRight(QxString* s, int32_t n) {
  if (!cc::isDoubleByte()) return StringRight(s, n);
  if (n <= 0) return nullptr;
  int32_t c = sl::charCount(s);
  if (n >= c) return str::retain(s);
  return str::tail(s, sl::charStart(s, c + 1 - n) - 1);
}

QxString* StringDBCSMid2(QxString* s, int32_t start) {
  if (!cc::isDoubleByte()) return StringMid2(s, start);
  if (start < 1) start = 1;
  return StringMid2(s, sl::charStart(s, start));
}

QxString* StringDBCSMid3(QxString* s, int32_t start, int32_t count) {
  if (!cc::isDoubleByte()) return StringMid3(s, start, count);
  if (start < 1) start = 1;
  int32_t b = sl::charStart(s, start);
  int32_t e = sl::charLast(s, (int64_t)start + count - 1);
  return StringMid3(s, b, e - b + 1);
}

int32_t StringDBCSLen(QxString* s) {
  return cc::isDoubleByte() ? sl::charCount(s) : StringLen(s);
}

int32_t StringDBCSAsc(QxString* s) {
  const uint8_t* p = (const uint8_t*)str::text(s);
  if (cc::isDoubleByte() && str::length(s) >= 2 && cc::tables().lead[p[0]])
    return p[0] * 256 + p[1];
  return StringAsc(s);
}

QxString* StringDBCSChr(int32_t code) {
  if (code < 256) return StringChr(code);
  uint8_t pair[2] = {uint8_t(code >> 8), uint8_t(code)};
  return str::make(pair, 2);
}

const char* StringGetCString(QxString* s) { return StringToCString(s); }
const uint8_t* StringGetPString(QxString* s) { return StringToPString(s); }

}  // extern "C"
