// Trimming white space from either end (LTrim, RTrim, Trim). A double-byte
// white-space character (such as the ideographic space) is trimmed whole.
#include "core/char_classes.h"
#include "core/string_library.h"

using namespace qx;

namespace qx::strlib {
namespace {

// Byte offset of the first character that is not white space.
int32_t firstKept(const char_classes::Tables& t, const uint8_t* p, int32_t len) {
  if (!t.doubleByte) {
    int32_t i = 0;
    while (i < len && t.white[p[i]]) i++;
    return i;
  }
  int32_t i = 0;
  while (i < len) {
    int n = t.lead[p[i]] ? 2 : 1;
    if (i + n > len || !(char_classes::charType(t, p + i, n) & char_classes::kSpace)) break;
    i += n;
  }
  return i;
}

// Byte offset just past the last character that is not white space.
int32_t endKept(const char_classes::Tables& t, const uint8_t* p, int32_t len) {
  if (!t.doubleByte) {
    int32_t i = len;
    while (i > 0 && t.white[p[i - 1]]) i--;
    return i;
  }
  int32_t i = 0, kept = 0;
  while (i < len) {
    int n = t.lead[p[i]] ? 2 : 1;
    if (i + n > len) return len;  // a lead byte at the end is a character, not space
    if (!(char_classes::charType(t, p + i, n) & char_classes::kSpace)) kept = i + n;
    i += n;
  }
  return kept;
}

}  // namespace
}  // namespace qx::strlib

extern "C" {

QxString* runLTrim(QxString* s) {
  const uint8_t* p = (const uint8_t*)strings::text(s);
  return strings::tail(s, strlib::firstKept(char_classes::tables(), p, strings::length(s)));
}

QxString* runRTrim(QxString* s) {
  const uint8_t* p = (const uint8_t*)strings::text(s);
  return strings::left(s, strlib::endKept(char_classes::tables(), p, strings::length(s)));
}

QxString* runTrim(QxString* s) {
  QxString* l = runLTrim(s);
  QxString* r = runRTrim(l);
  RuntimeUnlockString(l);
  return r;
}

}  // extern "C"
