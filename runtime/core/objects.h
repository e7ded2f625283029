// Run-time objects: the four-word header every object starts with, the
// live-object list, creation and destruction with the class hooks, and the
// reference-counting entry points.
//
// Ownership: a stored reference owns one count; a result carries one count
// for the caller; an argument is borrowed. Counts change by atomic
// increments and decrements, so objects may be handed between threads; the
// live-object list takes a lock.
#pragma once
#include <cstdint>

struct QxClass;

struct QxObject {
  uint32_t refs;    // reference count
  QxClass* cls;     // class descriptor
  QxObject* prev;   // newer neighbour in the live-object list, or null
  QxObject* next;   // older neighbour, or null
};
static_assert(sizeof(QxObject) == 16, "object header is four words");

extern "C" {
QxObject* RuntimeNewObject(int32_t classIndex);
void RuntimeLockObject(QxObject* o);
void RuntimeUnlockObject(QxObject* o);
void debugDumpObjects();
}

namespace qx::objects {

constexpr int32_t kSmallestInstance = 24;

// A new instance of c with one count: zeroed fields, constructor hooks run
// from the root class down, placed at the head of the live-object list.
QxObject* create(QxClass* c);
// Runs the destructor hooks (most derived first), unlinks the object and
// frees its memory, whatever its count.
void destroy(QxObject* o);

inline void retain(QxObject* o) {
  if (o) __atomic_fetch_add(&o->refs, 1u, __ATOMIC_RELAXED);
}
void release(QxObject* o);  // nil is ignored; at 0 the object is destroyed

// Bytes of the block that holds an instance of c (size rounded up to words).
int32_t blockBytes(const QxClass* c);

// The live-object list, newest first.
QxObject* newest();
int32_t liveCount();

// Typed access to a field at byte position p (header included).
template <typename T>
inline T& field(QxObject* o, int32_t p) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(o) + p);
}

}  // namespace qx::objects
