// Contextual menus asked for in a window: offered to the control at the
// point (or the focused one), then to the window.
#pragma once
#include <cstdint>

namespace qx::ui {
class WindowView;
}

namespace qx::ui::contextual {

// A request at a point of v's client area; fromKeyboard: the Menu key or
// Shift+F10, for the focused control. True when a menu was shown (the
// program's or a control's usual one).
bool request(WindowView* v, int32_t x, int32_t y, bool fromKeyboard);

}  // namespace qx::ui::contextual
