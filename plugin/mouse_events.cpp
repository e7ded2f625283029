// Firing the three mouse events of a control.
#include "mouse_events.h"

namespace mavrol::mouse {

int32_t down(const EventRecord* events, QxObject* c, int32_t x, int32_t y) {
  return (fire(c, events[0], x, y) & 0xFF) != 0;
}

void drag(const EventRecord* events, QxObject* c, int32_t x, int32_t y) { fire(c, events[1], x, y); }

void up(const EventRecord* events, QxObject* c, int32_t x, int32_t y) { fire(c, events[2], x, y); }

}  // namespace mavrol::mouse
