// The plug-in pane: the native peer of a plug-in control, which forwards
// drawing, mouse (with capture), keys, focus, idle work and closing to the
// behaviour table of the control's definition; and the host functions that
// reach a control's pane.
#pragma once
#include <cstdint>

#include "core/objects.h"

namespace qx::plugins {

// The CreatePane handler of plug-in control classes.
int32_t createPluginPane(QxObject* control);
// Marks the whole pane for repainting; nothing when the control has none.
void invalidateControl(QxObject* control);

}  // namespace qx::plugins
