// Placard: a raised panel; the application hears its mouse events.
#include "controls.h"
#include "drawing.h"
#include "mouse_events.h"

namespace mavrol {
namespace {

EventRecord gEvents[] = MAVROL_MOUSE_EVENTS;
MAVROL_MOUSE_SLOTS(gEvents)

void drawPlacard(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Bounds b = host::bounds(c);
  draw::Rect r{b.left, b.top, b.right, b.bottom};
  // A disabled placard gets a grey frame and a light fill with no bevel, and drawing stops here.
  if (!host::enabled(c)) {
    draw::frameRect(r, 0x999999);
    draw::fillRect(r.inset(1), 0xEEEEEE);
    return;
  }
  draw::frameRect(r, draw::kBlack);
  draw::fillRect(r.inset(1), draw::kFace);
  // Highlight on the left and top; since the last point is left out, the top line stops at right -
  // 2, where the shadow's column at right - 1 takes over.
  draw::polyline({{r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 1, r.top}}, draw::kHighlight);
  // The shadow is drawn over the frame's right and bottom edges and stops one pixel short of the
  // left edge.
  draw::polyline({{r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}, draw::kShadow);
}

// Value is a host-kept Boolean at offset 0 of the instance data.
PropertyRecord gProperties[] = {hostField("Appearance", "Value", "Boolean", 0, false)};

#define FN(f) reinterpret_cast<void*>(f)
qx::plugin_abi::Behaviour gBehaviour = {{nullptr, nullptr, FN(drawPlacard), FN(mouseDownSlot), FN(mouseDragSlot),
                                          FN(mouseUpSlot), nullptr, nullptr, nullptr, nullptr, FN(paneClosing),
                                          nullptr, FN(drawPlacard), nullptr, nullptr, nullptr}};
#undef FN

}  // namespace

ControlDefinition* placardDefinition() {
  static ControlDefinition d = {4,       "Placard", 1,       0x18,    {186, 187}, 64, 64, gProperties, 1, nullptr, 0,
                                gEvents, 3,         &gBehaviour, 0,   nullptr,    0,  nullptr,     {0, 0}};
  return &d;
}

}  // namespace mavrol
