// Unicode character properties over the C library's UTF-8 locale, with a
// small rule set for the alphabets of the supported code pages as fallback.
#include "core/unicode_chars.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace qx::unicode {
namespace {

// The lookup runs once. Two spellings of the C UTF-8 locale are tried, and when neither exists
// every later call also gets null and the fallback rules are used.
locale_t utf8Locale() {
  static bool tried = false;
  static locale_t loc = (locale_t)0;
  if (!tried) {
    tried = true;
    loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
    if (!loc) loc = newlocale(LC_CTYPE_MASK, "C.utf8", (locale_t)0);
  }
  return loc;
}

// Fallback: case pairs that differ by a fixed offset over a range.
struct CaseRange {
  uint32_t lowerFirst, lowerLast;
  int32_t delta;  // upper = lower + delta
  // When alternating is set, only odd code points in the range are lower case. For example, 0x101
  // maps to 0x100.
  bool alternating;  // pairs at even (upper) / odd (lower) code points
};

// The ranges skip 0xF7, which is no letter, and 0x3C2, final sigma. The row 0x450 to 0x45F shifts
// by 80, so for example 0x451 maps to 0x401.
const CaseRange kRanges[] = {
    {0x61, 0x7A, -32, false},      {0xE0, 0xF6, -32, false},     {0xF8, 0xFE, -32, false},
    {0x101, 0x137, -1, true},      {0x14B, 0x177, -1, true},     {0x3B1, 0x3C1, -32, false},
    {0x3C3, 0x3CB, -32, false},    {0x430, 0x44F, -32, false},   {0x450, 0x45F, -80, false},
    {0xFF41, 0xFF5A, -32, false},
};

uint32_t fallbackUpper(uint32_t c) {
  // 0xFF's capital lies outside Latin-1, at 0x178.
  if (c == 0xFF) return 0x178;
  for (const CaseRange& r : kRanges)
    if (c >= r.lowerFirst && c <= r.lowerLast && (!r.alternating || (c & 1))) return c + r.delta;
  // In 0x139 to 0x148 and 0x179 to 0x17E the pairs run the other way, with lower case at even code
  // points. For example, 0x13A maps to 0x139.
  if (c >= 0x13A && c <= 0x148 && !(c & 1)) return c - 1;
  if (c >= 0x17A && c <= 0x17E && !(c & 1)) return c - 1;
  return c;
}

uint32_t fallbackLower(uint32_t c) {
  if (c == 0x178) return 0xFF;
  for (const CaseRange& r : kRanges) {
    // This is the inverse of the range test: undo delta and check that the result is a lower-case
    // letter of that range. For example, 0x41 gives 0x61. A small c wraps around as unsigned and
    // fails the test.
    uint32_t l = c - r.delta;
    if (l >= r.lowerFirst && l <= r.lowerLast && (!r.alternating || (l & 1))) return l;
  }
  if (c >= 0x139 && c <= 0x147 && (c & 1)) return c + 1;
  if (c >= 0x179 && c <= 0x17D && (c & 1)) return c + 1;
  return c;
}

}  // namespace

uint32_t toUpper(uint32_t c) {
  locale_t l = utf8Locale();
  return l ? (uint32_t)towupper_l((wint_t)c, l) : fallbackUpper(c);
}

uint32_t toLower(uint32_t c) {
  locale_t l = utf8Locale();
  return l ? (uint32_t)towlower_l((wint_t)c, l) : fallbackLower(c);
}

bool isUpper(uint32_t c) {
  locale_t l = utf8Locale();
  // Without the locale, a character counts as upper case when it has a distinct lower-case
  // mapping.
  return l ? iswupper_l((wint_t)c, l) != 0 : fallbackLower(c) != c;
}

bool isAlpha(uint32_t c) {
  locale_t l = utf8Locale();
  if (l) return iswalpha_l((wint_t)c, l) != 0;
  // 0xDF has no case pair in the rules, so it is added to the letters by hand.
  return fallbackLower(c) != c || fallbackUpper(c) != c || c == 0xDF;
}

// Only ASCII digits count, whatever the locale.
bool isDigit(uint32_t c) { return c >= '0' && c <= '9'; }

bool isBlank(uint32_t c) { return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x3000; }

bool isSpace(uint32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0) return true;
  return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace qx::unicode
