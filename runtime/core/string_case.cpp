// Case conversion: LCase, UCase and title case, over the system code page's
// case tables (a double-byte character converts as one character).
#include "core/char_classes.h"
#include "core/string_library.h"

using namespace qx;

namespace qx::sl {
namespace {

// A private copy of s (or null for the empty string) whose bytes may change.
QxString* copyOf(QxString* s) {
  return str::length(s) ? str::make(str::text(s), str::length(s)) : nullptr;
}

uint8_t* bytesOf(QxString* s) { return s->buffer + 1; }

void convertChar(uint8_t* p, int n, bool toUpper) {
  if (toUpper) cc::upperInPlace(p, n);
  else cc::lowerInPlace(p, n);
}

}  // namespace
}  // namespace qx::sl

extern "C" {

QxString* StringLCase(QxString* s) {
  QxString* r = sl::copyOf(s);
  if (r) cc::lowerInPlace(sl::bytesOf(r), r->length);
  return r;
}

QxString* StringUCase(QxString* s) {
  QxString* r = sl::copyOf(s);
  if (r) cc::upperInPlace(sl::bytesOf(r), r->length);
  return r;
}

// Only white space starts a word: the first character of a word becomes
// upper case, every other upper-case character lower case.
QxString* StringTitleCase(QxString* s) {
  QxString* r = sl::copyOf(s);
  if (!r) return r;
  const cc::Tables& t = cc::tables();
  uint8_t* p = sl::bytesOf(r);
  uint8_t* end = p + r->length;
  bool atWordStart = true;
  while (p < end) {
    int n = t.lead[*p] ? 2 : 1;
    if (p + n > end) break;
    uint16_t type = cc::charType(t, p, n);
    if (type & (cc::kSpace | cc::kBlank)) {
      atWordStart = true;
    } else if (atWordStart) {
      atWordStart = false;
      if (!(type & cc::kUpper)) sl::convertChar(p, n, true);
    } else if (type & cc::kUpper) {
      sl::convertChar(p, n, false);
    }
    p += n;
  }
  return r;
}

}  // extern "C"
