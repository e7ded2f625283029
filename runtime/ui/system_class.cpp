// The System object (pointer position and buttons, Gestalt) and the user's
// cancel request (Escape).
#include <cstring>

#include "core/class_descriptor.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "platform/desktop.h"
#include "platform/system_facts.h"
#include "ui/event_loop.h"
#include "ui/window_keys.h"

using namespace qx;

namespace qx::ui {
namespace {

// Gestalt answers: "sysv" the kernel release as 0xMMmp (major in the high
// byte, minor and patch as nibbles, each at most 15), "ram " the physical
// memory in bytes (at most 2^31 - 1). The system has no other selector.
bool gestaltAnswer(const char* selector, int32_t* answer) {
  if (std::memcmp(selector, "sysv", 4) == 0) {
    int32_t major, minor, patch;
    platform::kernelVersion(&major, &minor, &patch);
    auto nibble = [](int32_t v) { return v < 0 ? 0 : v > 15 ? 15 : v; };
    *answer = ((major & 0xFF) << 8) | (nibble(minor) << 4) | nibble(patch);
    return true;
  }
  if (std::memcmp(selector, "ram ", 4) == 0) {
    int64_t bytes = platform::physicalMemory();
    if (bytes <= 0) return false;
    *answer = int32_t(bytes > 0x7FFFFFFF ? 0x7FFFFFFF : bytes);
    return true;
  }
  return false;
}

}  // namespace
}  // namespace qx::ui

extern "C" {

QxObject* getSystemObject() { return objects::create(runtime_classes::get(runtime_classes::Id::SystemClass)); }

int32_t getMouseX() {
  int32_t x, y;
  platform::pointerPosition(&x, &y);
  return x;
}

int32_t getMouseY() {
  int32_t x, y;
  platform::pointerPosition(&x, &y);
  return y;
}

int32_t getMouseDown() { return platform::pointerButtonDown() ? 1 : 0; }

// True and the answer in *result when the system knows the four-character
// selector; otherwise False and *result unchanged.
int32_t systemGestalt(QxObject*, QxString* selector, int32_t* result) {
  int32_t answer = 0;
  if (!result || strings::length(selector) != 4 || !ui::gestaltAnswer(strings::text(selector), &answer)) return 0;
  *result = answer;
  return 1;
}

// Whether the user pressed Escape since the previous call; the pending
// events are handled first, as a long loop's background task does.
int32_t getUserCancelled() {
  ui::installKeyHandling();
  RuntimeBackgroundTask();
  return ui::takeCancelKey() ? 1 : 0;
}

}  // extern "C"

namespace qx::ui {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kSystemProperties[] = {
    {0, "MouseX", "Integer", ACC(getMouseX), nullptr, 0},
    {0, "MouseY", "Integer", ACC(getMouseY), nullptr, 0},
    {0, "MouseDown", "Boolean", ACC(getMouseDown), nullptr, 0},
};
#undef ACC

}  // namespace
}  // namespace qx::ui

extern const QxClassBehaviour qxClass_SystemClass = {
    nullptr, nullptr, QX_ROWS(qx::ui::kSystemProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};
