// The Semaphore class: a binary semaphore (count 1 at most, 1 at first).
// Signal waits until it can take the count; Release gives it back, and a
// Release while the count is already 1 changes nothing.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>

#include "core/class_descriptor.h"
#include "core/objects.h"
#include "core/runtime_classes.h"

namespace qx::threads {
namespace {

struct BinarySemaphore {
  std::mutex lock;
  std::condition_variable freed;
  bool available = true;
};

constexpr int32_t kHandleField = 24;

BinarySemaphore*& handle(QxObject* o) { return qx::objects::field<BinarySemaphore*>(o, kHandleField); }

void createSemaphore(QxObject* o, QxClass*) { handle(o) = new (std::nothrow) BinarySemaphore; }

void destroySemaphore(QxObject* o, QxClass*) {
  delete handle(o);
  handle(o) = nullptr;
}

}  // namespace
}  // namespace qx::threads

// A semaphore that could not be made has a null handle: Signal returns at once.
extern "C" void semaphore_signal(QxObject* o) {
  qx::threads::BinarySemaphore* s = o ? qx::threads::handle(o) : nullptr;
  if (!s) return;
  std::unique_lock<std::mutex> guard(s->lock);
  s->freed.wait(guard, [s] { return s->available; });
  s->available = false;
}

extern "C" void semaphore_release(QxObject* o) {
  qx::threads::BinarySemaphore* s = o ? qx::threads::handle(o) : nullptr;
  if (!s) return;
  {
    std::lock_guard<std::mutex> guard(s->lock);
    s->available = true;
  }
  s->freed.notify_one();
}

namespace qx::threads {
namespace {

const QxMethodRecord kMethods[] = {qx::classes::methodRow("Signal", reinterpret_cast<void*>(semaphore_signal)), qx::classes::methodRow("Release", reinterpret_cast<void*>(semaphore_release))};

}  // namespace
}  // namespace qx::threads

extern const QxClassBehaviour qxClass_Semaphore = {
    qx::threads::createSemaphore, qx::threads::destroySemaphore, nullptr, 0, QX_ROWS(qx::threads::kMethods), nullptr, 0,
    nullptr, 0,
};
