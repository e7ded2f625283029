// PopupArrow: a small filled arrow in one of eight facings. It fires
// MouseDown; it declares MouseDrag and MouseUp but never fires them.
#include "controls.h"
#include "drawing.h"
#include "mouse_events.h"
#include "popup_arrow_shape.h"

namespace mavrol {
namespace {

// Three records from MAVROL_MOUSE_EVENTS; MAVROL_MOUSE_SLOTS then defines the slot functions bound
// to them.
EventRecord gEvents[] = MAVROL_MOUSE_EVENTS;
MAVROL_MOUSE_SLOTS(gEvents)

void drawPopupArrow(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Bounds b = host::bounds(c);
  // Facing is the int32 at the start of the instance data, the same offset 0 the Facing hostField
  // uses; drawArrow treats values outside 0 to 7 as 0.
  drawArrow(*data<int32_t>(c), b.left, b.top);
}

// Names in facing order, matching the numbers drawArrow takes; the 8 in the record is their count.
const char* const kFacingNames[] = {"East", "West", "North", "South",
                                    "Small East", "Small West", "Small North", "Small South"};
PropertyRecord gProperties[] = {hostField("Appearance", "Facing", "Integer", 0, true, kFacingNames, 8)};

#define FN(f) reinterpret_cast<void*>(f)
qx::plugin_abi::Behaviour gBehaviour = {{nullptr, nullptr, FN(drawPopupArrow), FN(mouseDownSlot), nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, FN(paneClosing), nullptr,
                                          FN(drawPopupArrow), nullptr, nullptr, nullptr}};
#undef FN

}  // namespace

ControlDefinition* popupArrowDefinition() {
  static ControlDefinition d = {4,       "PopupArrow", 8,       0,       {180, 181}, 10, 10, gProperties, 1, nullptr, 0,
                                gEvents, 3,            &gBehaviour, 0,   nullptr,    0,  nullptr,     {0, 0}};
  return &d;
}

}  // namespace mavrol
