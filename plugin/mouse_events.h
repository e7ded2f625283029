// The mouse slots of the controls that hand the mouse to the application
// (Placard, PopupArrow, ImageWell): each fires its class's MouseDown,
// MouseDrag or MouseUp event with the coordinates.
#pragma once
#include "controls.h"

namespace mavrol::mouse {

// events: the class's three mouse event records, in declaration order.
int32_t down(const EventRecord* events, QxObject* c, int32_t x, int32_t y);
void drag(const EventRecord* events, QxObject* c, int32_t x, int32_t y);
void up(const EventRecord* events, QxObject* c, int32_t x, int32_t y);

}  // namespace mavrol::mouse

// Slot functions bound to one class's event records.
#define MAVROL_MOUSE_SLOTS(events)                                                                             \
  int32_t mouseDownSlot(QxObject* c, int32_t x, int32_t y, int32_t) { return mouse::down(events, c, x, y); } \
  void mouseDragSlot(QxObject* c, int32_t x, int32_t y) { mouse::drag(events, c, x, y); }                    \
  void mouseUpSlot(QxObject* c, int32_t x, int32_t y) { mouse::up(events, c, x, y); }
