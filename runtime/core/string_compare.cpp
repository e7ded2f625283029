// String comparison: the keyword comparison through the fixed case-folding
// table (used where the runtime matches text against fixed names) and
// RuntimeStringCompare, the language's relational operators on strings.
#include <array>
#include <cstddef>
#include <utility>

#include "core/ansi_code_page.h"
#include "core/strings.h"

namespace qx::str {

// Identity except a-z -> A-Z and 56 fixed entries for bytes 0x87-0xF5.
constexpr uint8_t buildFoldEntry(int b) {
  constexpr uint8_t high[][2] = {
      {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81},
      {0x8D, 0x82}, {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA},
      {0x93, 0xED}, {0x94, 0xEB}, {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1},
      {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD}, {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3},
      {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE}, {0xD8, 0xD9}, {0xF5, 0x49}};
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 32);
  for (const auto& e : high)
    if (e[0] == b) return e[1];
  return static_cast<uint8_t>(b);
}

template <std::size_t... I>
constexpr std::array<uint8_t, 256> buildFoldTable(std::index_sequence<I...>) {
  return {buildFoldEntry(I)...};
}
extern const std::array<uint8_t, 256> kFoldTable = buildFoldTable(std::make_index_sequence<256>{});

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Compares two zero-terminated byte sequences through a byte map.
int compareZ(const uint8_t* a, const uint8_t* b, const std::array<uint8_t, 256>* map) {
  for (;; a++, b++) {
    int ka = map ? (*map)[*a] : *a, kb = map ? (*map)[*b] : *b;
    if (ka != kb) return ka < kb ? -1 : 1;
    if (*a == 0) return 0;
  }
}

const uint8_t* bytesZ(const QxString* s) { return reinterpret_cast<const uint8_t*>(text(s)); }

}  // namespace

int keywordCompareC(const QxString* s, const char* z) {
  return compareZ(bytesZ(s), reinterpret_cast<const uint8_t*>(z ? z : ""), &kFoldTable);
}

bool keywordEqualsC(const QxString* s, const char* z) { return keywordCompareC(s, z) == 0; }

int keywordCompare(const QxString* a, const QxString* b) {
  int32_t la = length(a), lb = length(b);
  const uint8_t* pa = bytesZ(a);
  const uint8_t* pb = bytesZ(b);
  int32_t n = la < lb ? la : lb;
  for (int32_t i = 0; i < n; i++)
    if (kFoldTable[pa[i]] != kFoldTable[pb[i]]) return kFoldTable[pa[i]] < kFoldTable[pb[i]] ? -1 : 1;
  return sign(la - lb);
}

bool keywordEquals(const QxString* a, const QxString* b) {
  return length(a) == length(b) && keywordCompare(a, b) == 0;
}

int exactCompareC(const QxString* s, const char* z) {
  return compareZ(bytesZ(s), reinterpret_cast<const uint8_t*>(z ? z : ""), nullptr);
}

}  // namespace qx::str

// RuntimeStringCompare stands in for a locale comparison that ignores case.
// For Windows-1252 each byte gets a two-level key: the primary key is the
// letter without case or accent (so "e", "E" and "é" sort together, and
// letters follow digits and punctuation as in a dictionary), the secondary
// key tells accented letters apart. Texts that differ only in the case of
// their letters compare equal. Under any other code page only ASCII letters
// are folded and the other bytes compare by value.
namespace {

struct CollationKeys {
  uint8_t primary[256];
  uint8_t secondary[256];
};

// Windows-1252 letters above 0x7F with their base letter (0 = not a letter).
char cp1252Base(int b) {
  static const char kUpper[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTs";  // 0xC0-0xDF
  static const char kLower[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // 0xE0-0xFF
  switch (b) {
    case 0x8A: case 0x9A: return 's';
    case 0x8C: case 0x9C: return 'o';
    case 0x8E: case 0x9E: return 'z';
    case 0x9F: return 'y';
    case 0x83: return 'f';
    default: break;
  }
  if (b >= 0xC0 && b <= 0xDF) return kUpper[b - 0xC0] == '*' ? 0 : kUpper[b - 0xC0];
  if (b >= 0xE0) return kLower[b - 0xE0] == '/' ? 0 : kLower[b - 0xE0];
  return 0;
}

CollationKeys buildKeys(bool cp1252) {
  CollationKeys k{};
  for (int b = 0; b < 256; b++) {
    int folded = (b >= 'a' && b <= 'z') ? b - 32 : b;
    char base = cp1252 ? cp1252Base(b) : 0;
    if (base) {
      int up = (base >= 'a' && base <= 'z') ? base - 32 : base;
      k.primary[b] = static_cast<uint8_t>(up);
      // Accented forms of one letter differ at the second level only; upper
      // and lower case of the same accented letter share a key.
      int lower = (b >= 0xC0 && b <= 0xDE && b != 0xD7) ? b + 32 : b;
      if (b == 0x8A || b == 0x8C || b == 0x8E) lower = b + 0x10;
      if (b == 0x9F) lower = 0xFF;
      k.secondary[b] = static_cast<uint8_t>(lower);
    } else {
      k.primary[b] = static_cast<uint8_t>(folded);
      k.secondary[b] = 0;
    }
  }
  return k;
}

const CollationKeys& keys() {
  static const CollationKeys k = buildKeys(qx::cp::ansiCodePage() == 1252);
  return k;
}

}  // namespace

extern "C" int32_t RuntimeStringCompare(QxString* a, QxString* b) {
  const CollationKeys& k = keys();
  int32_t la = qx::str::length(a), lb = qx::str::length(b);
  const auto* pa = reinterpret_cast<const uint8_t*>(qx::str::text(a));
  const auto* pb = reinterpret_cast<const uint8_t*>(qx::str::text(b));
  int32_t n = la < lb ? la : lb;
  int secondary = 0;
  for (int32_t i = 0; i < n; i++) {
    uint8_t x = pa[i], y = pb[i];
    if (k.primary[x] != k.primary[y]) return k.primary[x] < k.primary[y] ? -1 : 1;
    if (!secondary && k.secondary[x] != k.secondary[y]) secondary = k.secondary[x] < k.secondary[y] ? -1 : 1;
  }
  if (la != lb) return la < lb ? -1 : 1;
  return secondary;
}
