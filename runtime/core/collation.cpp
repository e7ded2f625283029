// Locale order of texts: per-character collation weights built from the
// Unicode properties of the code page's characters, compared level by level.
#include "core/collation.h"

#include <cstdlib>
#include <cstring>

#include "core/char_classes.h"
#include "core/code_page.h"
#include "core/unicode_chars.h"

namespace qx::collation {
namespace {

struct Element {
  uint32_t primary;    // 0: ignorable until the last level
  uint16_t secondary;  // accent: 0 for the plain letter
  uint8_t tertiary;    // case: 1 for upper case
};

// Base letters of the lower-case Latin letters U+00E0 to U+017F.
const char kLatinBase[] =
    "aaaaaaaceeeeiiiidnooooo/ouuuuy\xfey"
    "aaaaaaccccccccdd"
    "ddeeeeeeeeeegggg"
    "gggghhhhiiiiiiii"
    "iiiijjkkklllllll"
    "lllnnnnnnnnnoooo"
    "oooorrrrrrssssss"
    "ssttttttuuuuuuuu"
    "uuuuwwyyyzzzzzzs";

// The plain Latin letter that a lower-case letter is based on, or 0.
uint32_t latinBase(uint32_t l) {
  if (l >= 'a' && l <= 'z') return l;
  if (l == 0xDF) return 's';
  if (l >= 0xE0 && l <= 0x17F) {
    uint8_t b = (uint8_t)kLatinBase[l - 0xE0];
    return (b >= 'a' && b <= 'z') ? b : 0;
  }
  if (l == 0x153) return 'o';
  return 0;
}

Element elementOf(uint32_t u) {
  Element e{0, 0, uint8_t(unicode::isUpper(u) ? 1 : 0)};
  if (u == '-' || u == '\'' || u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD) return e;
  uint32_t l = unicode::toLower(u);
  if (uint32_t base = latinBase(l)) {
    e.primary = 0x20000 + (base - 'a') * 2;
    e.secondary = uint16_t(l == base ? 0 : l);
  } else if (l == 0xFE) {
    e.primary = 0x20000 + 26 * 2;  // thorn sorts after z
  } else if (u >= '0' && u <= '9') {
    e.primary = 0x10000 + (u - '0');
  } else if (unicode::isAlpha(u)) {
    e.primary = 0x30000 + l;
  } else {
    e.primary = 0x100 + u;  // white space, punctuation and symbols first
  }
  return e;
}

struct Weights {
  uint32_t generation = 0;
  bool doubleByte = false;
  Element single[256];
  uint32_t* pairCode = nullptr;  // double-byte code page: code point of each pair
};

Weights gWeights;

void buildPairs(Weights& w) {
  w.pairCode = (uint32_t*)calloc(65536, sizeof(uint32_t));
  code_page::Codec c;
  if (!c.open(code_page::systemCodePage())) return;
  const char_classes::Tables& t = char_classes::tables();
  for (int lead = 0; lead < 256; lead++) {
    if (!t.lead[lead]) continue;
    for (int trail = 0x30; trail < 256; trail++) {
      uint8_t pair[2] = {uint8_t(lead), uint8_t(trail)};
      int32_t u = c.decode(pair, 2);
      w.pairCode[lead << 8 | trail] = u < 0 ? 0xFFFF0000u | (lead << 8 | trail) : (uint32_t)u;
    }
  }
  c.close();
}

const Weights& weights() {
  Weights& w = gWeights;
  if (w.generation == code_page::generation()) return w;
  free(w.pairCode);
  w.pairCode = nullptr;
  const char_classes::Tables& t = char_classes::tables();
  code_page::Codec c;
  bool ok = c.open(code_page::systemCodePage());
  for (int b = 0; b < 256; b++) {
    uint8_t byte = uint8_t(b);
    int32_t u = ok && !t.lead[b] ? c.decode(&byte, 1) : -1;
    w.single[b] = elementOf(u < 0 ? 0xFFFF0000u | b : (uint32_t)u);
  }
  if (ok) c.close();
  w.doubleByte = t.doubleByte;
  if (w.doubleByte) buildPairs(w);
  w.generation = code_page::generation();
  return w;
}

// Walks the collation elements of one text.
struct Cursor {
  const Weights& w;
  const char_classes::Tables& t;
  const uint8_t* p;
  const uint8_t* end;

  // The next element that is not ignorable; false at the end.
  bool next(Element& e) {
    while (p < end) {
      if (w.doubleByte && t.lead[*p] && p + 1 < end) {
        e = elementOf(w.pairCode[p[0] << 8 | p[1]]);
        p += 2;
      } else {
        e = w.single[*p++];
      }
      if (e.primary) return true;
    }
    return false;
  }
};

int sign(int64_t d) { return d < 0 ? -1 : d > 0; }

// Compares one level of the two element sequences.
int compareLevel(const uint8_t* a, int32_t an, const uint8_t* b, int32_t bn, int level) {
  const Weights& w = weights();
  const char_classes::Tables& t = char_classes::tables();
  Cursor ca{w, t, a, a + an}, cb{w, t, b, b + bn};
  Element ea, eb;
  for (;;) {
    bool ha = ca.next(ea), hb = cb.next(eb);
    if (!ha || !hb) return ha ? 1 : hb ? -1 : 0;
    int64_t d = level == 1 ? (int64_t)ea.primary - eb.primary
                : level == 2 ? (int64_t)ea.secondary - eb.secondary
                             : (int64_t)ea.tertiary - eb.tertiary;
    if (d) return sign(d);
  }
}

// Fast first level for single-byte code pages.
int comparePrimarySingle(const Element* e, const uint8_t* a, int32_t an, const uint8_t* b,
                         int32_t bn) {
  int32_t i = 0, j = 0;
  for (;;) {
    while (i < an && !e[a[i]].primary) i++;
    while (j < bn && !e[b[j]].primary) j++;
    if (i == an || j == bn) return i < an ? 1 : j < bn ? -1 : 0;
    if (a[i] != b[j]) {
      uint32_t pa = e[a[i]].primary, pb = e[b[j]].primary;
      if (pa != pb) return pa < pb ? -1 : 1;
    }
    i++;
    j++;
  }
}

int countIgnorable(const uint8_t* a, int32_t an) {
  const Weights& w = weights();
  const char_classes::Tables& t = char_classes::tables();
  int32_t count = 0;
  for (const uint8_t *p = a, *end = a + an; p < end; p += char_classes::charBytes(t, p, end))
    if (!(w.doubleByte && t.lead[*p] && p + 1 < end) && !w.single[*p].primary) count++;
  return count;
}

// Last level: fewer hyphens, apostrophes and control characters first, then
// the bytes.
int compareBytes(const uint8_t* a, int32_t an, const uint8_t* b, int32_t bn, bool ignoreCase) {
  if (int d = countIgnorable(a, an) - countIgnorable(b, bn)) return d < 0 ? -1 : 1;
  const uint8_t* up = char_classes::tables().upper;
  int32_t n = an < bn ? an : bn;
  for (int32_t i = 0; i < n; i++) {
    int x = ignoreCase ? up[a[i]] : a[i], y = ignoreCase ? up[b[i]] : b[i];
    if (x != y) return x < y ? -1 : 1;
  }
  return sign((int64_t)an - bn);
}

}  // namespace

int compare(const uint8_t* a, int32_t an, const uint8_t* b, int32_t bn, bool ignoreCase) {
  const Weights& w = weights();
  int r = w.doubleByte ? compareLevel(a, an, b, bn, 1) : comparePrimarySingle(w.single, a, an, b, bn);
  if (r) return r;
  if ((r = compareLevel(a, an, b, bn, 2))) return r;
  if (!ignoreCase && (r = compareLevel(a, an, b, bn, 3))) return r;
  return compareBytes(a, an, b, bn, ignoreCase);
}

}  // namespace qx::collation
