// The window's key handling before any widget sees a key: menu command
// keys, the focused control's turn (with the key translated for controls
// and its typed text), the window's KeyDown event, Tab between panes,
// Return for the default button and Escape for the cancel button.
#pragma once
#include <cstdint>

namespace qx::ui {

class WindowView;

void installKeyHandling();
// Whether Escape was pressed since the previous call (in any window).
bool takeCancelKey();
// True when the key is consumed. text (UTF-8) is what the key types.
bool preTranslateKey(WindowView* view, const char* text, int32_t length, int32_t virtualKey, int32_t modifiers);
inline bool preTranslateKey(WindowView* view, int32_t virtualKey, int32_t modifiers) {
  return preTranslateKey(view, "", 0, virtualKey, modifiers);
}
// The key code a focused control gets: Page Up 11, Page Down 12, End 4,
// Home 1, Up 30, Down 31; others unchanged.
int32_t paneKeyCode(int32_t virtualKey);

}  // namespace qx::ui
