// Timers in a window's list: like a control, a timer made by window
// construction knows its window (no reference held: the window's list
// holds the timer), which its handlers reach as Self.
#pragma once
#include "core/objects.h"

namespace qx::ui::timer {

bool isTimer(const QxObject* o);
void setOwnerWindow(QxObject* timer, QxObject* window);
// The window, or null for a timer made by code (or any other object).
QxObject* ownerWindow(QxObject* timer);

}  // namespace qx::ui::timer
