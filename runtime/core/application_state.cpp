// The application object and the quit state.
#include "core/application_state.h"

#include "core/application_class.h"
#include "core/events.h"
#include "core/startup_hooks.h"

namespace qx::application {
namespace {

QxObject* gAppObject = nullptr;
int32_t gAppClassIndex = -1;
bool gQuitFlag = false;
bool gQuitUnderWay = false;

}  // namespace

QxObject* appObject() { return gAppObject; }
int32_t applicationClassIndex() { return gAppClassIndex; }

void setAppObject(QxObject* app, int32_t classIndex) {
  gAppObject = app;
  gAppClassIndex = classIndex;
}

bool quitFlag() { return gQuitFlag; }
void setQuitFlag() { gQuitFlag = true; }

// The under-way flag makes a nested call, for example from a Close handler, return false at once.
// It is cleared on both exits so that a later quit can run. A missing hook counts as agreement,
// and the quit flag itself is not set here.
bool quitCheck() {
  if (gQuitUnderWay) return false;
  gQuitUnderWay = true;
  if (qx::hooks::windowsAgreeToClose && !qx::hooks::windowsAgreeToClose()) {
    gQuitUnderWay = false;
    return false;
  }
  qx::events::raise(gAppObject, qx::application::event(qx::application::Event::Close), 0);
  if (qx::hooks::closeAllWindows) qx::hooks::closeAllWindows();
  gQuitUnderWay = false;
  return true;
}

}  // namespace qx::application
