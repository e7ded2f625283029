// The Window class: its events, and the accessors of its properties.
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"

extern "C" {
// sel is the selector from the property row; the position accessors read 0 to 3 as Left, Top,
// Width and Height.
int32_t WindowVisibleGetter(QxObject* w, int32_t sel);
void WindowVisibleSetter(QxObject* w, int32_t sel, int32_t v);
int32_t windowPosGetter(QxObject* w, int32_t sel);
void windowPosSetter(QxObject* w, int32_t sel, int32_t v);
QxString* windowTitleGetter(QxObject* w, int32_t sel);
int32_t windowMouseXGetter(QxObject* w, int32_t sel);
int32_t windowMouseYGetter(QxObject* w, int32_t sel);
void windowTitleSetter(QxObject* w, int32_t sel, QxString* s);
}

namespace qx::ui {

// The values index the event rows of window_class.cpp, so the two must keep the same order.
enum class WindowEvent {
  Open, Close, CancelClose, Activate, Deactivate, Paint, MouseDown, MouseUp, MouseDrag, MouseMove,
  MouseEnter, MouseExit, KeyDown, Resized, Moved, DropObject, EnableMenuItems, ConstructContextualMenu,
  ContextualMenuAction
};
const QxEventDecl* windowEvent(WindowEvent e);

}  // namespace qx::ui
