// Benchmarks of the block allocator and string concatenation, each measured
// side by side with its baseline in the same run.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/block_alloc.h"
#include "core/strings.h"

namespace {

constexpr int kBatch = 256;
constexpr int kRounds = 2000;

// Sizes of string records and short texts: 4 to 252 bytes.
int32_t sizeOf(int i) { return 4 + ((i * 37) % 63) * 4; }

template <class Alloc, class Free>
void churn(Alloc alloc, Free release) {
  void* blocks[kBatch];
  for (int r = 0; r < kRounds; r++) {
    for (int i = 0; i < kBatch; i++) blocks[i] = alloc(sizeOf(i + r));
    for (int i = kBatch - 1; i >= 0; i--) release(blocks[i], sizeOf(i + r));
  }
}

void benchAllocator() {
  double ours = qxbench::best(5, [] { churn(qx::blocks::alloc, qx::blocks::release); });
  double libc = qxbench::best(5, [] {
    churn([](int32_t n) { return std::malloc(static_cast<size_t>(n)); }, [](void* p, int32_t) { std::free(p); });
  });
  qxbench::report("small blocks: 512,000 allocate+release, 4-252 bytes", ours, libc, "malloc/free");
  std::printf("  -> block allocator is %.2fx as fast as malloc/free (goal: at least 2x)\n", libc / ours);
}

std::vector<QxString*> makePieces(int count, int bytes) {
  std::vector<QxString*> pieces;
  std::string text(static_cast<size_t>(bytes), 'p');
  for (int i = 0; i < count; i++) {
    text[0] = static_cast<char>('a' + i % 26);
    pieces.push_back(qx::strings::make(text.data(), bytes));
  }
  return pieces;
}

// The application's way: s = s + piece, releasing the old s each time.
int32_t foldLeft(const std::vector<QxString*>& pieces) {
  QxString* s = nullptr;
  for (QxString* p : pieces) {
    QxString* next = RuntimeAddString(s, p);
    RuntimeUnlockString(s);
    s = next;
  }
  int32_t n = qx::strings::length(s);
  RuntimeUnlockString(s);
  return n;
}

// Pairwise joining: each level halves the number of strings.
int32_t foldTree(const std::vector<QxString*>& pieces) {
  std::vector<QxString*> level;
  for (QxString* p : pieces) level.push_back(qx::strings::retain(p));
  while (level.size() > 1) {
    std::vector<QxString*> next;
    for (size_t i = 0; i < level.size(); i += 2) {
      if (i + 1 == level.size()) {
        next.push_back(level[i]);
        break;
      }
      next.push_back(RuntimeAddString(level[i], level[i + 1]));
      RuntimeUnlockString(level[i]);
      RuntimeUnlockString(level[i + 1]);
    }
    level.swap(next);
  }
  int32_t n = qx::strings::length(level[0]);
  RuntimeUnlockString(level[0]);
  return n;
}

size_t appendStd(const std::vector<QxString*>& pieces) {
  std::string s;
  for (QxString* p : pieces) s.append(qx::strings::text(p), static_cast<size_t>(qx::strings::length(p)));
  return s.size();
}

void benchConcatenation(int count, int bytes, bool withFold) {
  std::vector<QxString*> pieces = makePieces(count, bytes);
  char what[96];
  volatile size_t sink = 0;
  double stdTime = qxbench::best(5, [&] { sink = sink + appendStd(pieces); });
  if (withFold) {
    double fold = qxbench::best(1, [&] { sink = sink + foldLeft(pieces); });
    std::snprintf(what, sizeof what, "RuntimeAddString s = s + piece, %d x %d bytes", count, bytes);
    qxbench::report(what, fold, stdTime, "std::string");
  }
  double tree = qxbench::best(3, [&] { sink = sink + foldTree(pieces); });
  std::snprintf(what, sizeof what, "RuntimeAddString pairwise join, %d x %d bytes", count, bytes);
  qxbench::report(what, tree, stdTime, "std::string");
  for (QxString* p : pieces) RuntimeUnlockString(p);
}

}  // namespace

int main(int argc, char** argv) {
  bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
  benchAllocator();
  // Quadratic by nature (every step copies the whole text): the 1 MB fold
  // takes tens of seconds, so it runs with --full only.
  benchConcatenation(10000, 10, true);
  benchConcatenation(100000, 10, full);
  return 0;
}
