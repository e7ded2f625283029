// Case conversion: LCase, UCase and title case, over the system code page's
// case tables (a double-byte character converts as one character).
#include "core/char_classes.h"
#include "core/string_library.h"

using namespace qx;

namespace qx::strlib {
namespace {

// A private copy of s (or null for the empty string) whose bytes may change.
QxString* copyOf(QxString* s) {
  return strings::length(s) ? strings::make(strings::text(s), strings::length(s)) : nullptr;
}

uint8_t* bytesOf(QxString* s) { return s->buffer + 1; }

void convertChar(uint8_t* p, int n, bool toUpper) {
  if (toUpper) char_classes::upperInPlace(p, n);
  else char_classes::lowerInPlace(p, n);
}

}  // namespace
}  // namespace qx::strlib

extern "C" {

QxString* StringLCase(QxString* s) {
  QxString* r = strlib::copyOf(s);
  if (r) char_classes::lowerInPlace(strlib::bytesOf(r), r->length);
  return r;
}

QxString* StringUCase(QxString* s) {
  QxString* r = strlib::copyOf(s);
  if (r) char_classes::upperInPlace(strlib::bytesOf(r), r->length);
  return r;
}

// Only white space starts a word: the first character of a word becomes
// upper case, every other upper-case character lower case.
QxString* StringTitleCase(QxString* s) {
  QxString* r = strlib::copyOf(s);
  if (!r) return r;
  const char_classes::Tables& t = char_classes::tables();
  uint8_t* p = strlib::bytesOf(r);
  uint8_t* end = p + r->length;
  bool atWordStart = true;
  while (p < end) {
    int n = t.lead[*p] ? 2 : 1;
    if (p + n > end) break;
    uint16_t type = char_classes::charType(t, p, n);
    if (type & (char_classes::kSpace | char_classes::kBlank)) {
      atWordStart = true;
    } else if (atWordStart) {
      atWordStart = false;
      if (!(type & char_classes::kUpper)) strlib::convertChar(p, n, true);
    } else if (type & char_classes::kUpper) {
      strlib::convertChar(p, n, false);
    }
    p += n;
  }
  return r;
}

}  // extern "C"
