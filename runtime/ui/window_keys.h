// The window's key handling before any widget sees a key: the window's
// KeyDown event, Tab between panes, Return for the default button and
// Escape for the cancel button.
#pragma once
#include <cstdint>

namespace qx::ui {

class WindowView;

void installKeyHandling();
// True when the key is consumed.
bool preTranslateKey(WindowView* view, int32_t virtualKey, int32_t modifiers);

}  // namespace qx::ui
