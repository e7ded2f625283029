// Object creation and destruction, the live-object list and reference
// counting.
#include "core/objects.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/block_alloc.h"
#include "core/class_descriptor.h"
#include "core/unwinder.h"

namespace qx::objects {
namespace {

QxObject* gNewest = nullptr;
int32_t gLiveCount = 0;
std::mutex gListLock;  // objects are made and freed on every thread

// Constructor hooks run from the root class down to c.
void construct(QxObject* o, QxClass* c) {
  if (!c) return;
  construct(o, c->super);
  if (c->constructor) c->constructor(o, c);
}

void link(QxObject* o) {
  std::lock_guard<std::mutex> guard(gListLock);
  o->prev = nullptr;
  o->next = gNewest;
  if (gNewest) gNewest->prev = o;
  gNewest = o;
  gLiveCount++;
}

void unlink(QxObject* o) {
  std::lock_guard<std::mutex> guard(gListLock);
  if (o->prev) o->prev->next = o->next;
  else gNewest = o->next;
  if (o->next) o->next->prev = o->prev;
  o->prev = o->next = nullptr;
  gLiveCount--;
}

}  // namespace

int32_t blockBytes(const QxClass* c) { return (c->instanceSize + 3) / 4 * 4; }

QxObject* create(QxClass* c) {
  int32_t n = blockBytes(c);
  if (n < static_cast<int32_t>(sizeof(QxObject))) n = sizeof(QxObject);
  QxObject* o = static_cast<QxObject*>(qx::blocks::alloc(n));
  std::memset(o, 0, n);
  o->refs = 1;
  o->cls = c;
  construct(o, c);
  link(o);
  return o;
}

// While the destructor hooks run, the count stays far from 0, so that a
// hook which hands its own object around (a lock, then an unlock) cannot
// start a second destruction.
constexpr uint32_t kDestroying = 0x40000000;

void destroy(QxObject* o) {
  QxClass* c = o->cls;
  o->refs = kDestroying;
  for (QxClass* k = c; k; k = k->super)
    if (k->destructor) k->destructor(o, k);
  unlink(o);
  int32_t n = blockBytes(c);
  if (n < static_cast<int32_t>(sizeof(QxObject))) n = sizeof(QxObject);
  qx::blocks::release(o, n);
}

namespace {

// Objects whose count reached 0 while another object's destructor hooks
// ran. The outermost release destroys them one after the other, so that
// dropping a chain of objects (each holding the next) takes no stack in
// proportion to its length. Each destruction's dropped objects are taken
// in the order they were dropped and before those dropped earlier, which
// is the order in which releasing them at once would destroy them.
struct PendingDestructions {
  std::vector<QxObject*> list;
  bool draining = false;
};
thread_local PendingDestructions tPending;

// An exception that leaves a destructor hook abandons the drain; the
// objects still listed are destroyed by the next release.
void abandonDrain(void*) { tPending.draining = false; }

void drain() {
  tPending.draining = true;
  qx::unwind::Cleanup onException{reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), abandonDrain,
                                  nullptr, nullptr};
  qx::unwind::pushCleanup(&onException);
  std::vector<QxObject*>& list = tPending.list;
  while (!list.empty()) {
    QxObject* o = list.back();
    list.pop_back();
    size_t mark = list.size();
    destroy(o);
    std::reverse(list.begin() + static_cast<std::ptrdiff_t>(mark), list.end());
  }
  qx::unwind::popCleanup(&onException);
  tPending.draining = false;
}

}  // namespace

void release(QxObject* o) {
  // A count already at 0 is a programming error; freeing again would corrupt
  // the allocator.
  if (!o || __atomic_load_n(&o->refs, __ATOMIC_RELAXED) == 0) return;
  if (__atomic_sub_fetch(&o->refs, 1u, __ATOMIC_ACQ_REL) != 0) return;
  o->refs = kDestroying;  // a lock and unlock while it waits start nothing
  tPending.list.push_back(o);
  if (!tPending.draining) drain();
}

QxObject* newest() { return gNewest; }
int32_t liveCount() { return gLiveCount; }

}  // namespace qx::objects

extern "C" void RuntimeLockObject(QxObject* o) { qx::objects::retain(o); }

extern "C" void RuntimeUnlockObject(QxObject* o) { qx::objects::release(o); }
