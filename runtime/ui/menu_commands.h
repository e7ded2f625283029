// Menu enabling before a menu opens, and the dispatch of a chosen item:
// the focused control, the front window's menu handlers, the application's,
// then the item's own Action. Command keys (Ctrl, Ctrl+Shift) go the same
// way.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "platform/native_ui.h"

namespace qx::ui {

class Pane;

namespace menus {

// What the bar's native menus report to.
platform::MenuEvents* menuEvents();

void enableMenus();
// True when some handler took the command.
bool dispatchCommand(int32_t command);
// A Ctrl key (letter or digit as a capital, shift from the modifiers):
// when an item has it as its CommandKey, the menus are enabled and the
// item, when that left it enabled, is dispatched: true. A key of a disabled
// item (or of none) gives false and goes on to the focused control, so
// Ctrl+C still copies in a text field that no menu serves.
bool commandKey(int32_t key, bool shift);

// The focused control's part, set by the controls that serve menus:
// enabling the items it can act on, and acting on a chosen item.
using PaneEnable = void (*)(Pane* focus);
using PaneCommand = bool (*)(Pane* focus, QxObject* item);
void setPaneMenuHandlers(PaneEnable enable, PaneCommand command);

}  // namespace menus
}  // namespace qx::ui
