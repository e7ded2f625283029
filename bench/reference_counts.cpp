// Benchmarks of the atomic reference counts on one thread, side by side with
// plain increments and decrements of the same shape, and of starting and
// finishing a Thread.
#include <atomic>
#include <cstdio>

#include "bench_clock.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "platform/native_threads.h"

namespace {

constexpr int kPairs = 10'000'000;

// The plain count as it was: no lock prefix. noinline keeps the loops alike.
__attribute__((noinline)) void plainLock(QxString* s) {
  if (s) s->refs++;
}
__attribute__((noinline)) void plainUnlock(QxString* s) {
  if (s && --s->refs == 0) RuntimeUnlockString(s);
}
__attribute__((noinline)) void atomicLock(QxString* s) { RuntimeLockString(s); }
__attribute__((noinline)) void atomicUnlock(QxString* s) { RuntimeUnlockString(s); }

template <class L, class U>
void pairs(QxString* s, L lock, U unlock) {
  for (int i = 0; i < kPairs; i++) {
    lock(s);
    unlock(s);
  }
}

void benchCounts() {
  QxString* s = qx::strings::fromCString("shared text");
  double atomic, plain;
  qxbench::bestPair(
      5, [s] { pairs(s, atomicLock, atomicUnlock); }, [s] { pairs(s, plainLock, plainUnlock); }, atomic, plain);
  qxbench::report("String counts: 10,000,000 lock+unlock pairs", atomic, plain, "plain counts");
  std::printf("  -> %.2f ns per pair more than plain counts\n", (atomic - plain) * 1e9 / kPairs);
  RuntimeUnlockString(s);
}

std::atomic<int> gFinished{0};

void finish(void*) { gFinished.fetch_add(1); }

// Starting a system thread and seeing it end, as Thread.Run does.
void benchThreadStart() {
  constexpr int kThreads = 200;
  double t = qxbench::best(3, [] {
    gFinished = 0;
    for (int i = 0; i < kThreads; i++) qx::platform::startThread(finish, nullptr);
    while (gFinished.load() < kThreads) {
    }
  });
  std::printf("%-58s %9.3f ms   (%.1f us per thread)\n", "threads: 200 started and finished", t * 1e3,
              t * 1e6 / kThreads);
}

}  // namespace

int main() {
  benchCounts();
  benchThreadStart();
  return 0;
}
