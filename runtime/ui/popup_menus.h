// Menus that pop up: the items appended to a MenuItem (Append, Count,
// Item) shown as a menu at a point of the screen, submenus for the items
// that have items of their own and separators for the items whose text is
// "-".
#pragma once
#include <cstdint>

#include "core/objects.h"

namespace qx::ui::popup {

// Shows base's items at the point (screen pixels) and returns the item the
// user chose (borrowed: base holds it), or null when the menu was
// dismissed or base has no visible items.
QxObject* show(QxObject* base, int32_t x, int32_t y);
// A new MenuItem (one reference) to which a contextual menu is appended.
QxObject* newBase();

}  // namespace qx::ui::popup
