// Key pre-translation of windows.
#include "ui/window_keys.h"

#include "core/events.h"
#include "ui/controls/push_button.h"
#include "ui/event_boundary.h"
#include "ui/menu_commands.h"
#include "ui/pane.h"
#include "ui/window_class.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::ui {
namespace {

constexpr int32_t kTab = 9, kReturn = 13, kEscape = 27;

// The next pane after the focus pane that accepts the focus (the previous
// one going backwards), wrapping around at the ends.
Pane* nextFocusPane(WindowView* v, bool backwards) {
  // At most 256 panes are collected, so panes beyond that never receive the focus through Tab.
  Pane* panes[256];
  int n = 0;
  for (Pane* p = v->firstPane(); p && n < 256; p = p->next()) panes[n++] = p;
  int at = -1;
  for (int i = 0; i < n; i++)
    if (panes[i] == v->focusPane) at = i;
  for (int k = 1; k <= n; k++) {
    // For example, with n 4 and the focus at 1, forward k 1 gives 2, and backward k 1 gives
    // (1-1+8)%4 = 0. With no focus pane, forward starts at 0 and backward at n-1, which is 3. The
    // last candidate, k = n, is the focus pane itself.
    int i = backwards ? ((at < 0 ? n : at) - k + 2 * n) % n : (at + k + n) % n;
    if (panes[i]->acceptsFocus()) return panes[i];
  }
  return nullptr;
}

bool windowKeyDown(WindowView* v, int32_t key) {
  // Only the low byte of the key becomes the one-character KeyDown string.
  char c = static_cast<char>(key & 0xFF);
  QxString* s = qx::strings::make(&c, 1);
  bool consumed = qx::events::raiseBoolean(v->window(), windowEvent(WindowEvent::KeyDown), s);
  RuntimeUnlockString(s);
  return consumed;
}

bool gCancelPressed = false;

bool keyFilter(platform::NativeWindow* w, const char* text, int32_t length, int32_t key, int32_t modifiers) {
  // Recorded before the view lookup, so Escape counts even in a native window that has no view.
  if (key == kEscape) gCancelPressed = true;
  WindowView* v = WindowView::ofNative(w);
  if (!v) return false;
  bool consumed = false;
  atBoundary(v->window(), [&] { consumed = preTranslateKey(v, text, length, key, modifiers); });
  return consumed;
}

}  // namespace

void installKeyHandling() { platform::setKeyFilter(keyFilter); }

bool takeCancelKey() {
  bool pressed = gCancelPressed;
  gCancelPressed = false;
  return pressed;
}

int32_t paneKeyCode(int32_t key) {
  switch (key) {
    case 33: return 11;
    case 34: return 12;
    case 35: return 4;
    case 36: return 1;
    case 38: return 30;
    case 40: return 31;
    default: return key;
  }
}

bool preTranslateKey(WindowView* v, const char* text, int32_t length, int32_t key, int32_t modifiers) {
  QxObject* window = v->window();
  bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  // Command keys need Control together with a letter or digit key.
  if ((modifiers & kControl) && letterOrDigit && menus::commandKey(key, modifiers & kShift)) return true;
  if (windowFields(window)->view != v) return true;  // a menu handler closed the window
  if (Pane* focus = v->focusPane) {
    if (focus->keyDown(text, length, paneKeyCode(key), modifiers)) return true;
    if (windowFields(window)->view != v) return true;  // the control's handler closed the window
  }
  // A key code of 0 skips the KeyDown event.
  if (key != 0 && windowKeyDown(v, key)) return true;
  if (windowFields(window)->view != v) return true;  // the handler closed the window
  if (key == kTab) {
    // Control+Tab is left unconsumed for the platform.
    if (modifiers & kControl) return false;
    Pane* p = nextFocusPane(v, modifiers & kShift);
    if (p && p != v->focusPane) p->takeFocus();
    return true;
  }
  if (key == kReturn) {
    // A focused pane that takes Return gets it instead of the default button.
    if (v->focusPane && v->focusPane->takesReturn()) return false;
    Pane* target = v->focusPane && v->focusPane->paneClass()->isPushButton ? v->focusPane : v->defaultButton();
    if (!target) return false;
    button::press(target->control());
    return true;
  }
  if (key == kEscape) {
    Pane* target = v->cancelButton();
    if (!target) return false;
    button::press(target->control());
    return true;
  }
  return false;
}

}  // namespace qx::ui
