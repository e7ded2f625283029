// DisclosureTriangle: a triangle that points right (or left) when closed
// and down when open; a click toggles it and fires Action.
#include <cstddef>

#include "controls.h"
#include "drawing.h"

namespace mavrol {
namespace {

#pragma pack(push, 1)
// Packed 12-byte instance record; the static_assert pins facing at byte 4, the offset the Facing
// hostField in gProperties reads and writes.
struct Data {
  uint8_t value;  // open
  uint8_t unused1[3];
  int32_t facing;  // 0 right, 1 left
  uint32_t unused8;
};
#pragma pack(pop)
static_assert(offsetof(Data, facing) == 4 && sizeof(Data) == 12);

Data* D(QxObject* c) { return data<Data>(c); }

EventRecord gEvents[] = {{"Action", 0}};

// Keeps only 0 or 1 in value, judged on the low byte: 0x100 stores 0, while 0x01 or 0xFF store 1.
// The redraw makes the new state show.
void valueSetter(QxObject* c, int32_t, int32_t v) {
  D(c)->value = (v & 0xFF) != 0;
  host::invalidate(c);
}

void drawTriangle(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Bounds b = host::bounds(c);
  int32_t x = b.left, y = b.top;
  const Data* d = D(c);
  // Open draws a 10-wide, 5-tall triangle pointing down from (x, y + 2); closed goes by facing,
  // where 1 points left and any other value points right.
  if (d->value)
    draw::triangle({x, y + 2}, {x + 10, y + 2}, {x + 5, y + 7}, draw::kHighlight, draw::kBlack);
  else if (d->facing == 1)
    draw::triangle({x + 7, y}, {x + 2, y + 5}, {x + 7, y + 10}, draw::kHighlight, draw::kBlack);
  else
    draw::triangle({x + 2, y}, {x + 7, y + 5}, {x + 2, y + 10}, draw::kHighlight, draw::kBlack);
}

int32_t mouseDown(QxObject* c, int32_t x, int32_t y, int32_t) {
  Bounds b = host::bounds(c);
  // A press outside the bounds returns 0 and changes nothing; inside, the state flips, the control
  // is redrawn, Action fires and 1 is returned.
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return 0;
  D(c)->value = !D(c)->value;
  host::invalidate(c);
  fire(c, gEvents[0]);
  return 1;
}

#define FN(f) reinterpret_cast<void*>(f)

// Menu names in facing order, so index 0 is right and 1 is left; the 2 in the Facing record is
// their count.
const char* const kFacingNames[] = {"Right Facing", "Left Facing"};

PropertyRecord gProperties[] = {
    pluginAccessors("Initial State", "Value", "Boolean", nullptr, FN(valueSetter), 0),
    hostField("Appearance", "Facing", "Integer", 4, true, kFacingNames, 2),
};

qx::plugin_abi::Behaviour gBehaviour = {{nullptr, nullptr, FN(drawTriangle), FN(mouseDown), nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, FN(paneClosing), nullptr, FN(drawTriangle),
                                          nullptr, nullptr, nullptr}};
#undef FN

}  // namespace

ControlDefinition* disclosureTriangleDefinition() {
  static ControlDefinition d = {4,       "DisclosureTriangle", sizeof(Data), 0,       {184, 185}, 12, 12, gProperties,
                                2,       nullptr,              0,            gEvents, 1,          &gBehaviour, 0,
                                nullptr, 0,                    nullptr,      {0, 0}};
  return &d;
}

}  // namespace mavrol
