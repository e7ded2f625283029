// Str and Val of 1,000,000 numbers against snprintf and strtod, in one run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/string_library.h"

namespace {

constexpr int kCount = 1000000;

std::vector<double> makeNumbers() {
  std::vector<double> v;
  unsigned x = 777;
  for (int i = 0; i < kCount; i++) {
    x = x * 1103515245u + 12345u;
    // (x >> 8) % 2000000 lies in 0..1999999. Dividing by 7 and subtracting 100000 gives sevenths
    // from -100000 to about 185714.14; a raw value of 7, for example, gives -99999.
    v.push_back(((x >> 8) % 2000000) / 7.0 - 100000.0);
  }
  return v;
}

}  // namespace

int main() {
  std::vector<double> numbers = makeNumbers();
  // The entries start as null pointers and are filled by the first timed pass.
  std::vector<QxString*> texts(kCount);
  std::vector<std::string> plain(kCount);
  double tStr, tPrintf;
  qxbench::bestPair(
      5,
      [&] {
        for (int i = 0; i < kCount; i++) {
          // Each pass unlocks the string left by the previous pass before storing a new one, so
          // repeated passes don't pile up strings.
          RuntimeUnlockString(texts[i]);
          texts[i] = StringStr(numbers[i]);
        }
      },
      [&] {
        char buf[64];
        // snprintf's return value, the count of characters written, is the length handed to
        // assign.
        for (int i = 0; i < kCount; i++) plain[i].assign(buf, snprintf(buf, sizeof buf, "%.7f", numbers[i]));
      },
      tStr, tPrintf);
  qxbench::report("StringStr, 1,000,000 numbers", tStr, tPrintf, "snprintf");
  double sumVal = 0, sumStrtod = 0;
  double tVal, tStrtod;
  qxbench::bestPair(
      5,
      [&] {
        sumVal = 0;
        for (int i = 0; i < kCount; i++) sumVal += StringVal(texts[i]);
      },
      [&] {
        sumStrtod = 0;
        // strtod parses the texts that StringStr produced, so both parsers read identical input.
        for (int i = 0; i < kCount; i++) sumStrtod += strtod(qx::strings::text(texts[i]), nullptr);
      },
      tVal, tStrtod);
  qxbench::report("StringVal, 1,000,000 texts", tVal, tStrtod, "strtod");
  std::printf("  sums %.3f / %.3f (goal: ratios at most 1.5x)\n", sumVal, sumStrtod);
  for (QxString* s : texts) RuntimeUnlockString(s);
  // The exit status is 1 when the two sums differ by 1 or more.
  return fabs(sumVal - sumStrtod) < 1 ? 0 : 1;
}
