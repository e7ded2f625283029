// Character classification tables of the system code page, built from iconv
// and the Unicode character properties (see char_classes.h for why).
#include "core/char_classes.h"

#include <cstdlib>
#include <cstring>

#include "core/code_page.h"
#include "core/unicode_chars.h"

namespace qx::char_classes {
namespace {

// The one shared table set: build() frees and rebuilds its pair tables in place, so a reference
// from tables() sees the new contents after a code page change.
Tables gTables;
// 0 means never built, and tables() rebuilds whenever this is 0.
uint32_t gBuiltFor = 0;  // code page generation the tables belong to

// Upper wins over lower: a character is lower only when it is not upper and toUpper changes it, so
// a caseless letter carries neither bit. Punctuation is given only to printable ASCII (0x21 to
// 0x7E) that is neither alphabetic nor a digit.
uint16_t typeOf(uint32_t u) {
  uint16_t t = 0;
  if (unicode::isUpper(u)) t |= kUpper;
  else if (unicode::toUpper(u) != u) t |= kLower;
  if (unicode::isDigit(u)) t |= kDigit;
  if (unicode::isSpace(u)) t |= kSpace;
  if (unicode::isBlank(u)) t |= kBlank;
  if (u < 0x20 || (u >= 0x7F && u < 0xA0)) t |= kCntrl;
  if (unicode::isAlpha(u)) t |= kAlpha;
  else if (u > 0x20 && u < 0x7F && !unicode::isDigit(u)) t |= kPunct;
  return t;
}

// The byte a single-byte character becomes under a case mapping, or the
// byte itself when the mapped character has no single-byte form.
uint8_t mapSingle(code_page::Codec& c, uint8_t b, uint32_t u, uint32_t mapped) {
  // An unchanged mapping returns the byte without encoding.
  if (mapped == u) return b;
  uint8_t out[4];
  // encode gives the byte count; a mapped character that needs more than one byte leaves the byte
  // as it was.
  return c.encode(mapped, out) == 1 ? out[0] : b;
}

// 0 stands for "unchanged", both for an identity mapping and for a result that is not exactly two
// bytes; mapInPlace leaves such a pair alone.
uint16_t mapPair(code_page::Codec& c, uint32_t u, uint32_t mapped) {
  if (mapped == u) return 0;
  uint8_t out[4];
  return c.encode(mapped, out) == 2 ? uint16_t(out[0] << 8 | out[1]) : 0;
}

void resetToIdentity(Tables& t) {
  for (int b = 0; b < 256; b++) {
    t.lead[b] = false;
    t.upper[b] = t.lower[b] = uint8_t(b);
    // Default white space is tab through carriage return and space, kept for bytes that do not
    // decode.
    t.white[b] = (b >= 9 && b <= 13) || b == 32;
    t.type[b] = 0;
  }
  t.doubleByte = false;
}

void buildSingle(Tables& t, code_page::Codec& c) {
  for (int b = 0; b < 256; b++) {
    uint8_t byte = uint8_t(b);
    // A lead byte keeps the identity mappings and type 0 in the single-byte tables.
    if (c.isIncomplete(byte)) {
      t.lead[b] = true;
      t.doubleByte = true;
      continue;
    }
    int32_t u = c.decode(&byte, 1);
    // A negative decode means the byte is no character, so its entry stays as reset.
    if (u < 0) continue;
    t.upper[b] = mapSingle(c, byte, u, unicode::toUpper(u));
    t.lower[b] = mapSingle(c, byte, u, unicode::toLower(u));
    t.type[b] = typeOf(u);
    // Replaces the default white-space entry with one derived from the type bits.
    t.white[b] = (t.type[b] & (kSpace | kBlank)) != 0;
  }
}

void buildPairs(Tables& t, code_page::Codec& c) {
  // Zeroed so that every pair not filled below reads as unchanged with type 0.
  t.pairUpper = (uint16_t*)calloc(65536, sizeof(uint16_t));
  t.pairLower = (uint16_t*)calloc(65536, sizeof(uint16_t));
  t.pairType = (uint16_t*)calloc(65536, sizeof(uint16_t));
  for (int lead = 0; lead < 256; lead++) {
    if (!t.lead[lead]) continue;
    // Trail bytes below 0x30 are never decoded and keep 0. For lead 0x81 and trail 0x40 the index
    // is 0x8140.
    for (int trail = 0x30; trail < 256; trail++) {
      uint8_t pair[2] = {uint8_t(lead), uint8_t(trail)};
      int32_t u = c.decode(pair, 2);
      if (u < 0) continue;
      int k = lead << 8 | trail;
      t.pairUpper[k] = mapPair(c, u, unicode::toUpper(u));
      t.pairLower[k] = mapPair(c, u, unicode::toLower(u));
      t.pairType[k] = typeOf(u);
    }
  }
}

void build() {
  Tables& t = gTables;
  // Releases the previous code page's pair tables before the rebuild; on the first build these are
  // still null.
  free(t.pairUpper);
  free(t.pairLower);
  free(t.pairType);
  t.pairUpper = t.pairLower = t.pairType = nullptr;
  resetToIdentity(t);
  t.codePage = code_page::systemCodePage();
  code_page::Codec c;
  // When the code page cannot be opened the identity tables stay and doubleByte stays false.
  if (c.open(t.codePage)) {
    buildSingle(t, c);
    if (t.doubleByte) buildPairs(t, c);
    c.close();
  }
  gBuiltFor = code_page::generation();
}

void mapInPlace(uint8_t* p, int32_t n, bool toUpper) {
  const Tables& t = tables();
  const uint8_t* single = toUpper ? t.upper : t.lower;
  const uint16_t* pairs = toUpper ? t.pairUpper : t.pairLower;
  uint8_t* end = p + n;
  while (p < end) {
    // A lead byte as the last byte of the buffer counts as one byte and goes through the
    // single-byte table, where it maps to itself.
    if (charBytes(t, p, end) == 2) {
      // pairs is non-null here: a lead byte sets doubleByte, and that makes build() fill the pair
      // tables.
      uint16_t m = pairs[p[0] << 8 | p[1]];
      if (m) {
        p[0] = uint8_t(m >> 8);
        p[1] = uint8_t(m);
      }
      p += 2;
    } else {
      *p = single[*p];
      p++;
    }
  }
}

}  // namespace

const Tables& tables() {
  // Rebuilds when the code page generation has moved on since the last build.
  if (gBuiltFor != code_page::generation() || !gBuiltFor) build();
  return gTables;
}

uint16_t charType(const Tables& t, const uint8_t* p, int n) {
  // Without pair tables a two-byte character falls back to the type of its first byte.
  if (n == 2 && t.pairType) return t.pairType[p[0] << 8 | p[1]];
  return t.type[*p];
}

void upperInPlace(uint8_t* p, int32_t n) { mapInPlace(p, n, true); }
void lowerInPlace(uint8_t* p, int32_t n) { mapInPlace(p, n, false); }

}  // namespace qx::char_classes
