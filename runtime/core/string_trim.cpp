// Trimming white space from either end (LTrim, RTrim, Trim). A double-byte
// white-space character (such as the ideographic space) is trimmed whole.
#include "core/char_classes.h"
#include "core/string_library.h"

using namespace qx;

namespace qx::sl {
namespace {

// Byte offset of the first character that is not white space.
int32_t firstKept(const cc::Tables& t, const uint8_t* p, int32_t len) {
  if (!t.doubleByte) {
    int32_t i = 0;
    while (i < len && t.white[p[i]]) i++;
    return i;
  }
  int32_t i = 0;
  while (i < len) {
    int n = t.lead[p[i]] ? 2 : 1;
    if (i + n > len || !(cc::charType(t, p + i, n) & cc::kSpace)) break;
    i += n;
  }
  return i;
}

// Byte offset just past the last character that is not white space.
int32_t endKept(const cc::Tables& t, const uint8_t* p, int32_t len) {
  if (!t.doubleByte) {
    int32_t i = len;
    while (i > 0 && t.white[p[i - 1]]) i--;
    return i;
  }
  int32_t i = 0, kept = 0;
  while (i < len) {
    int n = t.lead[p[i]] ? 2 : 1;
    if (i + n > len) return len;  // a lead byte at the end is a character, not space
    if (!(cc::charType(t, p + i, n) & cc::kSpace)) kept = i + n;
    i += n;
  }
  return kept;
}

}  // namespace
}  // namespace qx::sl

extern "C" {

QxString* runLTrim(QxString* s) {
  const uint8_t* p = (const uint8_t*)str::text(s);
  return str::tail(s, sl::firstKept(cc::tables(), p, str::length(s)));
}

QxString* runRTrim(QxString* s) {
  const uint8_t* p = (const uint8_t*)str::text(s);
  return str::left(s, sl::endKept(cc::tables(), p, str::length(s)));
}

QxString* runTrim(QxString* s) {
  QxString* l = runLTrim(s);
  QxString* r = runRTrim(l);
  RuntimeUnlockString(l);
  return r;
}

}  // extern "C"
