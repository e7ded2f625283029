// Mouse cursors: the MouseCursor objects of the system's shapes, and which
// shape a window shows where.
#pragma once
#include "core/objects.h"
#include "platform/native_ui.h"

namespace qx::ui::cursors {

// The shape a MouseCursor object stands for; Unset for nil.
platform::PointerShape shapeOf(const QxObject* cursor);
// Every window under the pointer shows its shape anew (after a change of
// an application, window or control cursor).
void refreshAll();

}  // namespace qx::ui::cursors
