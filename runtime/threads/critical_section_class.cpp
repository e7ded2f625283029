// The CriticalSection class: a lock that its owning thread may enter again;
// each Enter needs its Leave. The lock lives inside the object, in the 24
// bytes after the header.
#include <cstdint>
#include <mutex>
#include <new>

#include "core/class_descriptor.h"
#include "core/objects.h"
#include "core/runtime_classes.h"

namespace qx::threads {
namespace {

constexpr int32_t kLockField = 24;
static_assert(sizeof(std::recursive_mutex) <= 24, "the lock fits the CriticalSection instance");

std::recursive_mutex* lockOf(QxObject* o) { return &qx::objects::field<std::recursive_mutex>(o, kLockField); }

void createLock(QxObject* o, QxClass*) { new (lockOf(o)) std::recursive_mutex; }
void destroyLock(QxObject* o, QxClass*) { lockOf(o)->~recursive_mutex(); }

}  // namespace
}  // namespace qx::threads

extern "C" void criticalsection_enter(QxObject* o) {
  if (o) qx::threads::lockOf(o)->lock();
}

extern "C" void criticalsection_leave(QxObject* o) {
  if (o) qx::threads::lockOf(o)->unlock();
}

namespace qx::threads {
namespace {

const QxMethodRecord kMethods[] = {qx::classes::methodRow("Enter", reinterpret_cast<void*>(criticalsection_enter)), qx::classes::methodRow("Leave", reinterpret_cast<void*>(criticalsection_leave))};

}  // namespace
}  // namespace qx::threads

extern const QxClassBehaviour qxClass_CriticalSection = {
    qx::threads::createLock, qx::threads::destroyLock, nullptr, 0, QX_ROWS(qx::threads::kMethods), nullptr, 0,
    nullptr, 0,
};
