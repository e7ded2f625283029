// Objects tied to a window: a binder holds controls of a window (and is
// held by them as their receiver), so it must let them go when the window
// closes, or neither would ever be freed. The window's closing calls each
// tied object's release function.
#pragma once
#include "core/objects.h"

namespace qx::ui::window_ties {

using Release = void (*)(QxObject* o);

// Ties o (not held) to window; a second tie of o replaces the first.
void tie(QxObject* window, QxObject* o, Release release);
void untie(QxObject* o);
// The window closes: every object tied to it is untied and released.
void windowClosing(QxObject* window);

}  // namespace qx::ui::window_ties
