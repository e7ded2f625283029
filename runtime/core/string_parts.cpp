// Parts of strings (Left, Right, Mid), lengths and character codes, with
// their double-byte variants that count a lead byte and its trail byte as
// one character.
#include "core/char_classes.h"
#include "core/string_library.h"

namespace qx::strlib {

// Walks the text one character at a time, adding the byte count from charBytes, so after n - 1
// steps pos is character n's 0-based offset. For example, if the first character is two bytes,
// charStart(s, 2) gives 3.
int32_t charStart(QxString* s, int64_t n) {
  int32_t len = strings::length(s);
  if (n < 1 || len == 0) return 0;
  const char_classes::Tables& t = char_classes::tables();
  const uint8_t* p = (const uint8_t*)strings::text(s);
  const uint8_t* end = p + len;
  int32_t pos = 0;
  for (int64_t c = 1; c < n; c++) {
    if (pos >= len) return len + 1;
    pos += char_classes::charBytes(t, p + pos, end);
  }
  return pos >= len ? len + 1 : pos + 1;
}

// Gives character n's start plus its byte count, minus one. With a two-byte first character and a
// one-byte second, charLast(s, 2) is 3 - 1 + 1 = 3. An empty text or an n past the end gives len +
// 1.
int32_t charLast(QxString* s, int64_t n) {
  int32_t len = strings::length(s);
  if (n < 1) return 0;
  int32_t start = charStart(s, n);
  if (start == 0 || start > len) return len + 1;
  const uint8_t* p = (const uint8_t*)strings::text(s);
  return start - 1 + char_classes::charBytes(char_classes::tables(), p + start - 1, p + len);
}

int32_t charCount(QxString* s) {
  int32_t len = strings::length(s);
  const char_classes::Tables& t = char_classes::tables();
  const uint8_t* p = (const uint8_t*)strings::text(s);
  const uint8_t* end = p + len;
  int32_t count = 0;
  while (p < end) {
    p += char_classes::charBytes(t, p, end);
    count++;
  }
  return count;
}

}  // namespace qx::strlib

using namespace qx;

extern "C" {

QxString* StringLeft(QxString* s, int32_t n) { return strings::left(s, n); }
QxString* StringRight(QxString* s, int32_t n) { return strings::right(s, n); }

// Starts below 1 count as 1.
QxString* StringMid2(QxString* s, int32_t start) {
  if (start < 1) start = 1;
  return strings::tail(s, start - 1);
}

QxString* StringMid3(QxString* s, int32_t start, int32_t count) {
  if (start < 1) start = 1;
  return strings::mid(s, start - 1, count);
}

int32_t StringLen(QxString* s) { return strings::length(s); }

// An empty text gives 0.
int32_t StringAsc(QxString* s) { return strings::length(s) ? (uint8_t)strings::text(s)[0] : 0; }

// Keeps only the low 8 bits, so 321 gives byte 65.
QxString* StringChr(int32_t code) {
  uint8_t b = uint8_t(code);
  return strings::make(&b, 1);
}

// charLast(n) is the byte length of the first n characters. An n below 1 gives 0, which left turns
// into the empty string.
QxString* StringDBCSLeft(QxString* s, int32_t n) {
  if (!char_classes::isDoubleByte()) return StringLeft(s, n);
  return strings::left(s, strlib::charLast(s, n));
}

QxString* StringDBCSRight(QxString* s, int32_t n) {
  if (!char_classes::isDoubleByte()) return StringRight(s, n);
  if (n <= 0) return nullptr;
  int32_t c = strlib::charCount(s);
  if (n >= c) return strings::retain(s);
  // The kept text starts at character c + 1 - n. For example, with c = 5 and n = 2 it starts at
  // character 4, and its 1-based start minus one is tail's 0-based offset.
  return strings::tail(s, strlib::charStart(s, c + 1 - n) - 1);
}

QxString* StringDBCSMid2(QxString* s, int32_t start) {
  if (!char_classes::isDoubleByte()) return StringMid2(s, start);
  if (start < 1) start = 1;
  return StringMid2(s, strlib::charStart(s, start));
}

QxString* StringDBCSMid3(QxString* s, int32_t start, int32_t count) {
  if (!char_classes::isDoubleByte()) return StringMid3(s, start, count);
  if (start < 1) start = 1;
  // Bytes from the start of character start to the last byte of character start + count - 1. The
  // sum is widened to 64 bits. A count of 0 makes e equal b - 1, so the length is 0 and the result
  // is empty.
  int32_t b = strlib::charStart(s, start);
  int32_t e = strlib::charLast(s, (int64_t)start + count - 1);
  return StringMid3(s, b, e - b + 1);
}

int32_t StringDBCSLen(QxString* s) {
  return char_classes::isDoubleByte() ? strlib::charCount(s) : StringLen(s);
}

int32_t StringDBCSAsc(QxString* s) {
  const uint8_t* p = (const uint8_t*)strings::text(s);
  // A lead byte with a following byte gives lead * 256 + trail.
  if (char_classes::isDoubleByte() && strings::length(s) >= 2 && char_classes::tables().lead[p[0]])
    return p[0] * 256 + p[1];
  return StringAsc(s);
}

QxString* StringDBCSChr(int32_t code) {
  if (code < 256) return StringChr(code);
  // The high byte comes first and then the low byte.
  uint8_t pair[2] = {uint8_t(code >> 8), uint8_t(code)};
  return strings::make(pair, 2);
}

const char* StringGetCString(QxString* s) { return StringToCString(s); }
const uint8_t* StringGetPString(QxString* s) { return StringToPString(s); }

}  // extern "C"
