// Exceptions raised by Open handlers while the runtime makes an object that
// it then hands to its caller, caught by the calling compiled code
// (compiled_try.S): the count that would have been the caller's result must
// not stay behind once the window is closed.
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/objects.h"
#include "core/strings.h"
#include "core/unwinder.h"
#include "ui/window_builder.h"
#include "ui/window_entry_points.h"
#include "ui/window_view.h"
#include "ui_fixture.h"

extern "C" {
extern char ut_code_begin[], ut_code_end[];
int32_t ut_try(void (*fn)(void*), void* arg);
QxObject* ut_caught;
QxObject* RuntimeCloneControlReference(QxObject* window, QxString* name);

bool gRaiseInOpen = false;
void raiseInOpen(QxObject*) {
  if (gRaiseInOpen) qx::exceptions::raiseNew("RuntimeException");
}
}

using namespace uitest;

namespace {

class HandlerExceptions : public ::testing::Test {
 protected:
  void SetUp() override {
    resetClasses();
    ASSERT_EQ(addRuntimeClass("RuntimeException"), 5) << "the index that ut_try's handler names";
    qx::unwind::clearCodeRanges();
    qx::unwind::addCodeRange(ut_code_begin, ut_code_end - ut_code_begin);
    ut_caught = nullptr;
    live_ = qx::objects::liveCount();
  }
  void TearDown() override { qx::unwind::clearCodeRanges(); }

  // Runs fn(arg) under ut_try: true when the RuntimeException reached it.
  static bool caught(void (*fn)(void*), void* arg) {
    int32_t r = ut_try(fn, arg);
    bool ok = r == 1 && ut_caught && ut_caught->refs == 1;
    RuntimeUnlockObject(ut_caught);
    ut_caught = nullptr;
    return ok;
  }
  int32_t live_ = 0;
};

QxObject* openWindow() { return qx::ui::WindowView::first() ? qx::ui::WindowView::first()->window() : nullptr; }

// New windows without a global variable, and run-time clones of a control,
// whose Open handler raises: the exception reaches the caller's handler, the
// window stays open, and after it is closed no object is left.
TEST_F(HandlerExceptions, OpenHandlerExceptionCaughtByTheCallerLeavesNoObjectBehind) {
  int32_t window = addClass("Window", {{"Open", (void*)raiseInOpen}});
  int32_t button = addClass("PushButton", {{"Open", (void*)raiseInOpen}});
  std::vector<uint8_t> definition =
      uitest::definition(window, {{"Visible", "False"}}, {{button, {{"Name", "Go"}, {"Index", "0"}}}});
  struct Case {
    const char* what;
    bool windowFirst;  // made before the handlers raise
    void (*call)(void*);
  } cases[] = {
      {"a window made without a global variable", false,
       [](void* d) { RuntimeCreateWindow(static_cast<const uint8_t*>(d), nullptr); }},
      {"a clone of a control", true,
       [](void*) {
         QxString* name = qx::strings::fromCString("Go");
         QxObject* clone = RuntimeCloneControlReference(openWindow(), name);
         RuntimeUnlockString(name);
         RuntimeUnlockObject(clone);  // not reached when Open raises
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QxObject* w = nullptr;
    gRaiseInOpen = false;
    if (c.windowFirst) w = RuntimeCreateWindow(definition.data(), nullptr);
    gRaiseInOpen = true;
    EXPECT_TRUE(caught(c.call, definition.data()));
    gRaiseInOpen = false;
    ASSERT_NE(openWindow(), nullptr) << "the window stays open";
    if (!w) {
      w = openWindow();
      RuntimeLockObject(w);
    }
    RuntimeCloseWindow(w);
    RuntimeUnlockObject(w);
    EXPECT_EQ(qx::objects::liveCount(), live_) << "objects leaked";
  }
}

}  // namespace
