// RuntimeStringArraySort of 1,000,000 strings against std::stable_sort of
// the same strings with the same comparison (locale order), in one run.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "core/arrays.h"
#include "core/collation.h"

namespace {

constexpr int kCount = 1000000;

std::vector<QxString*> makeStrings() {
  std::vector<QxString*> v;
  char buf[32];
  unsigned x = 12345;
  for (int i = 0; i < kCount; i++) {
    x = x * 1103515245u + 12345u;
    // Each string is one letter from the six, then "ave" or "AVE" (two chances in three of
    // lowercase), then a number below 100000. For example, x % 6 == 1 starts it with 'B'. The
    // mixed case makes the comparison's case handling matter.
    int n = snprintf(buf, sizeof buf, "%c%s%u", "aBcDeF"[x % 6], (x >> 8) % 3 ? "ave" : "AVE", (x >> 12) % 100000);
    v.push_back(qx::strings::make(buf, n));
  }
  return v;
}

bool before(QxString* a, QxString* b) {
  // Turns the three-way compare into the strict less-than that std::stable_sort needs.
  return qx::collation::compare((const uint8_t*)qx::strings::text(a), qx::strings::length(a),
                           (const uint8_t*)qx::strings::text(b), qx::strings::length(b), false) < 0;
}

}  // namespace

int main() {
  std::vector<QxString*> strings = makeStrings();
  double tOurs = 1e30, tBase = 1e30;
  bool same = true;
  // Three rounds, each on a fresh array and a fresh copy; only the shortest time of each sort is
  // kept.
  for (int round = 0; round < 3; round++) {
    QxArray* a = RuntimeCreateArray();
    RuntimeArrayCreateAddIndex(a, 0, -1);
    for (QxString* s : strings) RuntimeStringArrayAppend(a, s);
    // The copy keeps the original order, so both sorts start from the same sequence.
    std::vector<QxString*> copy = strings;
    double t0 = qxbench::now();
    RuntimeStringArraySort(a);
    double t1 = qxbench::now();
    std::stable_sort(copy.begin(), copy.end(), before);
    double t2 = qxbench::now();
    tOurs = std::min(tOurs, t1 - t0);
    tBase = std::min(tBase, t2 - t1);
    // Compares pointers rather than text. Strings with equal text are separate objects, so they
    // too must end in the same positions for the result to count as the same order.
    for (int i = 0; i < kCount; i++) same = same && qx::vectors::ref<QxString*>(a->top, i) == copy[i];
    RuntimeDisposeStringArray(a);
  }
  qxbench::report("RuntimeStringArraySort, 1,000,000 strings", tOurs, tBase, "std::stable_sort");
  std::printf("  same order: %s (goal: ratio at most 1.5x)\n", same ? "yes" : "NO");
  for (QxString* s : strings) RuntimeUnlockString(s);
  return same ? 0 : 1;
}
