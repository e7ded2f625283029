// Separator: an etched line across the middle of the control, horizontal
// when the control is wider than high, else vertical.
#include "controls.h"
#include "drawing.h"

namespace mavrol {
namespace {

// A control taller than wide, or square, takes the vertical branch. For bounds left 0, right 64,
// top 0, bottom 4, the height of 4 is under the width of 64, so the shadow runs along y 2 and the
// highlight along y 3.
void drawLine(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Bounds b = host::bounds(c);
  if (b.bottom - b.top < b.right - b.left) {
    int32_t y0 = (b.top + b.bottom) / 2;
    draw::polyline({{b.left, y0}, {b.right, y0}}, draw::kShadow);
    draw::polyline({{b.left, y0 + 1}, {b.right, y0 + 1}}, draw::kHighlight);
  } else {
    int32_t x0 = (b.left + b.right) / 2;
    draw::polyline({{x0, b.top}, {x0, b.bottom}}, draw::kShadow);
    draw::polyline({{x0 + 1, b.top}, {x0 + 1, b.bottom}}, draw::kHighlight);
  }
}

#define FN(f) reinterpret_cast<void*>(f)
// Of the table's sixteen slots, drawLine fills the third and thirteenth and paneClosing the
// eleventh; the rest stay empty.
qx::plugin_abi::Behaviour gBehaviour = {{nullptr, nullptr, FN(drawLine), nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, FN(paneClosing), nullptr, FN(drawLine), nullptr, nullptr,
                                          nullptr}};
#undef FN

}  // namespace

// Returns the same static definition on every call.
ControlDefinition* separatorDefinition() {
  static ControlDefinition d = {4,       "Separator", 1,       0,       {178, 179}, 64, 4, nullptr, 0, nullptr, 0,
                                nullptr, 0,           &gBehaviour, 0,   nullptr,    0,  nullptr, {0, 0}};
  return &d;
}

}  // namespace mavrol
