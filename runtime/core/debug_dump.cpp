// debugDumpObjects: a developer's view of the live objects, counted by
// class, and the block allocator's bytes in use, written as one line of the
// trace file ("trace.log"), so that reports taken before and after some
// work can be compared.
#include <cstdio>

#include "core/block_alloc.h"
#include "core/class_descriptor.h"
#include "core/objects.h"

namespace {

struct ClassCount {
  const QxClass* cls;
  int32_t count;
};

constexpr int kMaxClasses = 256;
ClassCount gCounts[kMaxClasses];

// Distinct classes of the live objects, oldest class first met last.
int countByClass(int32_t* others) {
  int distinct = 0;
  *others = 0;
  for (QxObject* o = qx::obj::newest(); o; o = o->next) {
    int i = 0;
    while (i < distinct && gCounts[i].cls != o->cls) i++;
    if (i == distinct) {
      if (distinct == kMaxClasses) {
        (*others)++;
        continue;
      }
      gCounts[distinct++] = {o->cls, 0};
    }
    gCounts[i].count++;
  }
  return distinct;
}

// Appends to buf at *at, stopping quietly at the end of the buffer.
template <typename... A>
void put(char* buf, int size, int* at, const char* fmt, A... a) {
  if (*at >= size) return;
  int n = std::snprintf(buf + *at, size - *at, fmt, a...);
  if (n > 0) *at += n;
}

}  // namespace

extern "C" void debugDumpObjects() {
  static char line[4096];
  int at = 0;
  int32_t others;
  int distinct = countByClass(&others);
  put(line, sizeof line, &at, "objects: %d live", qx::obj::liveCount());
  for (int i = 0; i < distinct; i++) {
    const QxClass* c = gCounts[i].cls;
    const char* name = qx::str::length(c->name) ? qx::str::text(c->name) : "(anonymous)";
    put(line, sizeof line, &at, "%s%s %d", i ? ", " : " (", name, gCounts[i].count);
  }
  if (others) put(line, sizeof line, &at, ", further classes %d", others);
  if (distinct) put(line, sizeof line, &at, ")");
  put(line, sizeof line, &at, "; %u bytes in use", qx::blk::smallBytesInUse());
  QxString* s = qx::str::fromCString(line);
  lineTrace(s);
  RuntimeUnlockString(s);
}
