// StringDBCSInStr over a 16 MB text (single-byte code page) against a plain
// case-insensitive search written in C++, in the same run.
#include <cctype>
#include <cstdint>
#include <string>

#include "bench_clock.h"
#include "core/string_library.h"

namespace {

// The baseline: compare each candidate byte by byte through toupper.
int32_t plainSearch(const std::string& s, const std::string& find) {
  // Returns the 1-based start of the first case-insensitive match, or 0 when there is none, the
  // same numbering main compares StringDBCSInStr against.
  const size_t n = s.size(), m = find.size();
  // Writing the bound as i + m <= n keeps a needle longer than the text from wrapping the unsigned
  // subtraction, and an empty needle matches at position 1.
  for (size_t i = 0; i + m <= n; i++) {
    size_t j = 0;
    while (j < m && toupper((unsigned char)s[i + j]) == toupper((unsigned char)find[j])) j++;
    if (j == m) return (int32_t)i + 1;
  }
  return 0;
}

// A second baseline with a precomputed upper-case table (ASCII).
int32_t tableSearch(const std::string& s, const std::string& find) {
  static unsigned char up[256];
  // The table is refilled on every call, inside the timed region. Only a to z are folded, which
  // agrees with toupper in the default C locale.
  for (int b = 0; b < 256; b++) up[b] = (unsigned char)((b >= 'a' && b <= 'z') ? b - 32 : b);
  const unsigned char* p = (const unsigned char*)s.data();
  const unsigned char* f = (const unsigned char*)find.data();
  const size_t n = s.size(), m = find.size();
  for (size_t i = 0; i + m <= n; i++) {
    size_t j = 0;
    while (j < m && up[p[i + j]] == up[f[j]]) j++;
    if (j == m) return (int32_t)i + 1;
  }
  return 0;
}

std::string makeText(size_t bytes) {
  std::string t;
  t.reserve(bytes);
  const char* words[] = {"save ", "Point ", "level ", "weapon ", "Counter ", "persist ", "LEVER "};
  // A linear congruential sequence picks each word from bits 16 and up of i, so the text is the
  // same on every run. The resize then cuts the last word so the text is exactly bytes long.
  for (unsigned i = 0; t.size() < bytes; i = i * 1103515245u + 12345u) t += words[(i >> 16) % 7];
  t.resize(bytes);
  return t;
}

}  // namespace

int main() {
  // 16 << 20 is 16,777,216 bytes.
  const std::string text = makeText(16 << 20);
  const std::string findText = "level weapon leverz";  // near misses all along, no match
  QxString* s = qx::strings::make(text.data(), (int32_t)text.size());
  QxString* find = qx::strings::make(findText.data(), (int32_t)findText.size());
  int32_t ours = -1, base = -1;
  int32_t table = -1;
  double tOurs, tBase, tOurs2, tTable;
  qxbench::bestPair(
      3, [&] { ours = StringDBCSInStr(1, s, find); }, [&] { base = plainSearch(text, findText); }, tOurs,
      tBase);
  qxbench::bestPair(
      5, [&] { ours = StringDBCSInStr(1, s, find); }, [&] { table = tableSearch(text, findText); }, tOurs2,
      tTable);
  qxbench::report("StringDBCSInStr, 16 MB text, no match", tOurs, tBase, "toupper loop");
  qxbench::report("StringDBCSInStr, 16 MB text, no match", tOurs2, tTable, "table loop");
  std::printf("  results %d / %d%s (goal: ratio at most 1.5x)\n", ours, base, ours == base ? "" : "  MISMATCH");
  RuntimeUnlockString(s);
  RuntimeUnlockString(find);
  // Exits with 0 only when all three searches agree, although the printed line compares only the
  // first two.
  return ours == base && ours == table ? 0 : 1;
}
