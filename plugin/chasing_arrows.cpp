// ChasingArrows: a 16 x 16 busy indicator of eight frames that advances one
// frame on each idle call while the control is visible.
#include <FL/fl_draw.H>

#include <cstddef>

#include "controls.h"
#include "drawing.h"

namespace mavrol {
namespace {

// frame is masked with 7 both when it advances and when it is read.
struct Data {
  int32_t frame;  // 0 to 7
};

Data* D(QxObject* c) { return data<Data>(c); }

// Per frame: a triangle (points 0, 2, 1) then a polyline through the rest.
struct Frame {
  // Number of entries of bytes in use, read as x, y pairs.
  int count;
  uint8_t bytes[20];
};
const Frame kFrames[8] = {
    {18, {11, 7, 15, 7, 14, 9, 5, 3, 6, 2, 9, 2, 11, 3, 13, 6, 13, 9}},
    {16, {11, 8, 14, 9, 12, 11, 7, 2, 9, 2, 11, 3, 13, 6, 12, 11}},
    {16, {11, 10, 13, 12, 10, 12, 9, 2, 11, 3, 13, 6, 12, 11, 10, 12}},
    {16, {9, 11, 11, 14, 8, 13, 11, 3, 13, 6, 12, 11, 10, 12, 8, 13}},
    {18, {8, 11, 8, 15, 6, 13, 12, 5, 13, 6, 12, 11, 10, 12, 8, 13, 6, 13}},
    {18, {6, 14, 7, 11, 4, 12, 13, 7, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12}},
    {18, {3, 13, 5, 11, 3, 10, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10}},
    {20, {1, 11, 4, 9, 2, 8, 12, 11, 10, 12, 8, 13, 6, 13, 4, 12, 3, 10, 2, 8}},
};

// One half of the figure; `turned` draws it turned by a half turn.
void drawFigure(const Frame& f, int32_t x, int32_t y, bool turned) {
  // Coordinates are offsets inside the 16 by 16 cell. turned maps each one to 15 minus itself,
  // which is a half turn about the cell centre.
  auto px = [&](int i) { return x + (turned ? 15 - f.bytes[i] : f.bytes[i]); };
  auto py = [&](int i) { return y + (turned ? 15 - f.bytes[i + 1] : f.bytes[i + 1]); };
  draw::triangle({px(0), py(0)}, {px(4), py(4)}, {px(2), py(2)}, draw::kBlack, draw::kBlack);
  draw::colour(draw::kBlack);
  // Joins consecutive points from byte 6 on. With count 18, i runs 6 to 14, linking points 3 to 8,
  // and the last pair ends at bytes 16 and 17.
  for (int i = 6; i + 3 < f.count; i += 2) fl_line(px(i), py(i), px(i + 2), py(i + 2));
}

void drawArrows(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Bounds b = host::bounds(c);
  // Clears the cell with the host background, so the previous frame does not show through.
  draw::fillRect({b.left, b.top, b.left + 16, b.top + 16}, host::specialBackground(c));
  const Frame& f = kFrames[D(c)->frame & 7];
  drawFigure(f, b.left, b.top, false);
  drawFigure(f, b.left, b.top, true);
}

void idle(QxObject* c) {
  if (!host::visible(c)) return;
  // Wraps from 7 back to 0. An invisible control neither advances nor asks for a redraw.
  D(c)->frame = (D(c)->frame + 1) & 7;
  host::invalidate(c);
}

#define FN(f) reinterpret_cast<void*>(f)
qx::plugin_abi::Behaviour gBehaviour = {{nullptr, nullptr, FN(drawArrows), nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, FN(paneClosing), FN(idle), FN(drawArrows), nullptr,
                                          nullptr, nullptr}};
#undef FN

}  // namespace

ControlDefinition* chasingArrowsDefinition() {
  // No properties, methods or events; the record only sizes the instance data and points at the
  // behaviour table.
  static ControlDefinition d = {4,       "ChasingArrows", sizeof(Data), 0,       {174, 175}, 16, 16, nullptr, 0,
                                nullptr, 0,               nullptr,      0,       &gBehaviour, 0, nullptr, 0,
                                nullptr, {0, 0}};
  return &d;
}

}  // namespace mavrol
