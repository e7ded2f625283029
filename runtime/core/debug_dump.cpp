// debugDumpObjects: a developer's view of the live objects, counted by
// class, and the block allocator's bytes in use, written to stderr.
#include <cstdio>

#include "core/block_alloc.h"
#include "core/class_descriptor.h"
#include "core/objects.h"

namespace {

struct ClassCount {
  const QxClass* cls;
  int32_t count;
};

void printClass(const QxClass* c, int32_t n) {
  const char* name = qx::strings::length(c->name) ? qx::strings::text(c->name) : "(anonymous)";
  std::fprintf(stderr, "  %6d  %s\n", n, name);
}

}  // namespace

extern "C" void debugDumpObjects() {
  constexpr int kMax = 512;
  // Static storage holds up to 512 distinct classes. It is reused on every call, and setting
  // distinct to 0 discards the old contents.
  static ClassCount counts[kMax];
  int distinct = 0, others = 0;
  // Walks every live object from the newest through the next links.
  for (QxObject* o = qx::objects::newest(); o; o = o->next) {
    int i = 0;
    while (i < distinct && counts[i].cls != o->cls) i++;
    if (i == distinct) {
      // Once 512 classes are held, objects of any further class are counted together in others
      // instead of under their own class.
      if (distinct == kMax) {
        others++;
        continue;
      }
      counts[distinct++] = {o->cls, 0};
    }
    counts[i].count++;
  }
  std::fprintf(stderr, "QX live objects: %d\n", qx::objects::liveCount());
  for (int i = 0; i < distinct; i++) printClass(counts[i].cls, counts[i].count);
  if (others) std::fprintf(stderr, "  %6d  (further classes)\n", others);
  std::fprintf(stderr, "QX block allocator: %u bytes in use\n", qx::blocks::smallBytesInUse());
}
