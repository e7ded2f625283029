// The Thread class: Run starts the object's Run event handler on a system
// thread of its own, which holds one count of the object until the handler
// has returned. An exception that the handler lets pass ends the program on
// the main thread, where its message may be shown. When the system cannot
// start a thread, Run raises RuntimeException saying why.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/class_descriptor.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/stack_guard.h"
#include "core/unwinder.h"
#include "platform/native_threads.h"
#include "ui/idle_work.h"

namespace qx::threads {
namespace {

// The Boolean after the header: when set, Run starts nothing. Nothing in
// the runtime sets it; a program's own code may.
constexpr int32_t kRunningField = 24;

QxEventRow gEvents[] = {{0, "Run", "", "", 1001, nullptr}};

void endOnMainThread(void* x) { qx::exceptions::endUnhandled(static_cast<QxObject*>(x)); }

void handToMainThread(QxObject* x) { qx::ui::postToMainThread(endOnMainThread, x); }

// The handler runs below a barrier: exceptions never walk into the system
// thread's own frames.
__attribute__((noinline)) void callHandler(void* code, QxObject* o) {
  auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  qx::unwind::setBarrier(frame);
  reinterpret_cast<void (*)(QxObject*)>(code)(o);
  qx::unwind::setBarrier(0);
}

void threadMain(void* data) {
  auto* o = static_cast<QxObject*>(data);
  qx::exceptions::handUnhandledTo(handToMainThread);
  qx::stack_guard::armThread();
  if (void* code = qx::events::findHandler(o, gEvents[0].declaration)) callHandler(code, o);
  qx::objects::release(o);
  qx::stack_guard::disarmThread();
}

}  // namespace
}  // namespace qx::threads

extern "C" void threadRun(QxObject* o) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  if (qx::objects::field<uint8_t>(o, qx::threads::kRunningField)) return;
  qx::ui::listenForPosts();
  qx::objects::retain(o);
  if (int error = qx::platform::startThread(qx::threads::threadMain, o)) {
    qx::objects::release(o);
    char text[160];
    std::snprintf(text, sizeof text, "The system cannot start another thread (%s).", std::strerror(error));
    qx::exceptions::raiseNewWithMessage("RuntimeException", text);
  }
}

namespace qx::threads {
namespace {

const QxMethodRecord kMethods[] = {qx::classes::methodRow("Run", reinterpret_cast<void*>(threadRun))};

}  // namespace
}  // namespace qx::threads

extern const QxClassBehaviour qxClass_Thread = {
    nullptr, nullptr, nullptr, 0, QX_ROWS(qx::threads::kMethods), QX_ROWS(qx::threads::gEvents), nullptr, 0,
};
