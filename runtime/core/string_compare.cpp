// String comparison: the keyword comparison through the fixed case-folding
// table (used where the runtime matches text against fixed names) and
// RuntimeStringCompare, the language's relational operators on strings.
#include <array>
#include <cstddef>
#include <utility>

#include "core/collation.h"
#include "core/strings.h"

namespace qx::strings {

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

}  // namespace qx::strings

// RuntimeStringCompare stands in for the system's locale comparison that
// ignores case: the collation of the runtime's code page (core/collation.h).
// Texts that differ only in the case of their letters compare equal.
extern "C" int32_t RuntimeStringCompare(QxString* a, QxString* b) {
  return qx::collation::compare(reinterpret_cast<const uint8_t*>(qx::strings::text(a)), qx::strings::length(a),
                           reinterpret_cast<const uint8_t*>(qx::strings::text(b)), qx::strings::length(b), true);
}
