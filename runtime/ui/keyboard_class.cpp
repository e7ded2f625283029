// The Keyboard object (class Sys$Keyboard): the modifier keys as they were
// when the event being handled happened, and the keys held at this moment.
#include "core/class_descriptor.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "platform/desktop.h"

using namespace qx;

namespace qx::ui {
namespace {

// Selector words of the modifier properties: Shift, Control, Alt (also
// "Option"), Command (the Control key on this platform) and Caps Lock.
int32_t modifierBit(int32_t selector) {
  switch (selector) {
    case 0: return platform::kShiftBit;
    case 1: return platform::kControlBit;
    case 2: return platform::kAltBit;
    case 3: return platform::kControlBit;
    case 4: return platform::kCapsLockBit;
    default: return 0;
  }
}

}  // namespace
}  // namespace qx::ui

extern "C" {

QxObject* getKeyboardObject() { return objects::create(runtime_classes::get(runtime_classes::Id::SysKeyboard)); }

int32_t modifierKeyGetter(QxObject*, int32_t selector) {
  return (platform::modifiersOfEvent() & ui::modifierBit(selector)) != 0;
}

int32_t asyncModifierKeyGetter(QxObject*, int32_t selector) {
  return (platform::modifiersNow() & ui::modifierBit(selector)) != 0;
}

int32_t keyboardAsyncKeyDown(QxObject*, int32_t virtualKey) { return platform::keyDownNow(virtualKey) ? 1 : 0; }

}  // extern "C"

namespace qx::ui {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kKeyboardProperties[] = {
    {0, "ShiftKey", "Boolean", ACC(modifierKeyGetter), nullptr, 0},
    {0, "ControlKey", "Boolean", ACC(modifierKeyGetter), nullptr, 1},
    {0, "AltKey", "Boolean", ACC(modifierKeyGetter), nullptr, 2},
    {0, "OptionKey", "Boolean", ACC(modifierKeyGetter), nullptr, 2},
    {0, "CommandKey", "Boolean", ACC(modifierKeyGetter), nullptr, 3},
    {0, "CapsLockKey", "Boolean", ACC(modifierKeyGetter), nullptr, 4},
    {0, "AsyncShiftKey", "Boolean", ACC(asyncModifierKeyGetter), nullptr, 0},
    {0, "AsyncControlKey", "Boolean", ACC(asyncModifierKeyGetter), nullptr, 1},
    {0, "AsyncAltKey", "Boolean", ACC(asyncModifierKeyGetter), nullptr, 2},
    {0, "AsyncOptionKey", "Boolean", ACC(asyncModifierKeyGetter), nullptr, 2},
    {0, "AsyncCommandKey", "Boolean", ACC(asyncModifierKeyGetter), nullptr, 3},
    {0, "AsyncCapsLockKey", "Boolean", ACC(asyncModifierKeyGetter), nullptr, 4},
};
#undef ACC

const QxParamRecord kKeyParam = {0, 0, {}};

const QxMethodRecord kKeyboardMethods[] = {
    classes::methodRow("AsyncKeyDown", reinterpret_cast<void*>(keyboardAsyncKeyDown), &kKeyParam, 1)};

}  // namespace
}  // namespace qx::ui

extern const QxClassBehaviour qxClass_SysKeyboard = {
    nullptr, nullptr, QX_ROWS(qx::ui::kKeyboardProperties), QX_ROWS(qx::ui::kKeyboardMethods), nullptr, 0, nullptr, 0,
};
