// LittleArrows: an up and a down button in a 13 x 23 box at the control's
// top left. A press fires Up or Down; holding the button repeats the event
// once the press is older than 15 ticks (of 16 ms), on each movement over
// the pressed half and on the idle calls while the mouse stays still.
#include <cstddef>

#include "controls.h"
#include "drawing.h"

namespace mavrol {
namespace {

enum Part : int32_t { kNone = 0, kUp = 1, kDown = 2 };

struct Data {
  int32_t pressed;  // the part the mouse went down on
  int32_t shown;    // the part drawn pressed
  uint32_t pressTime;
};
static_assert(sizeof(Data) == 12);

constexpr uint32_t kRepeatDelay = 15;

Data* D(QxObject* c) { return data<Data>(c); }

EventRecord gEvents[] = {{"Up", 0}, {"Down", 0}};

void drawPart(int32_t x, int32_t y, bool upper, bool pressed, bool enabled) {
  uint32_t light = draw::kHighlight, dark = draw::kShadow;
  if (enabled && pressed) light = draw::kShadow, dark = draw::kFace;
  int32_t d = pressed ? 1 : 0;
  uint32_t arrow = enabled ? draw::kBlack : draw::kLightGrey;
  if (upper) {
    draw::fillRect({x + 1, y + 1, x + 12, y + 11}, draw::kFace);
    draw::polyline({{x + 1, y + 9}, {x + 1, y + 1}, {x + 11, y + 1}}, light);
    draw::polyline({{x + 2, y + 10}, {x + 11, y + 10}, {x + 11, y + 1}}, dark);
    draw::triangle({x + 3 + d, y + 7 + d}, {x + 6 + d, y + 4 + d}, {x + 9 + d, y + 7 + d}, arrow, arrow);
  } else {
    draw::fillRect({x + 1, y + 12, x + 12, y + 22}, draw::kFace);
    draw::polyline({{x + 1, y + 20}, {x + 1, y + 12}, {x + 10, y + 12}}, light);
    draw::polyline({{x + 2, y + 21}, {x + 11, y + 21}, {x + 11, y + 13}}, dark);
    draw::triangle({x + 3 + d, y + 15 + d}, {x + 6 + d, y + 18 + d}, {x + 9 + d, y + 15 + d}, arrow, arrow);
  }
}

void drawArrows(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Data* st = D(c);
  Bounds b = host::bounds(c);
  bool enabled = host::enabled(c);
  int32_t x = b.left, y = b.top;
  draw::frameRect({x, y, x + 13, y + 23}, draw::kBlack);
  draw::polyline({{x, y + 11}, {x + 13, y + 11}}, draw::kBlack);
  drawPart(x, y, true, st->shown == kUp, enabled);
  drawPart(x, y, false, st->shown == kDown, enabled);
}

void show(QxObject* c, int32_t part) {
  if (D(c)->shown == part) return;
  D(c)->shown = part;
  host::invalidate(c);
}

void fireFor(QxObject* c, int32_t part) { fire(c, gEvents[part == kUp ? 0 : 1]); }

int32_t mouseDown(QxObject* c, int32_t x, int32_t y, int32_t) {
  Bounds b = host::bounds(c);
  if (!host::enabled(c) || x > b.left + 12 || y > b.top + 22) return 0;
  Data* st = D(c);
  st->pressTime = ticks16();
  st->pressed = y < b.top + 12 ? kUp : kDown;
  show(c, st->pressed);
  fireFor(c, st->pressed);
  return 1;
}

// True when (x, y) lies over the pressed half of the arrows' box.
bool overPressedPart(QxObject* c, int32_t x, int32_t y) {
  Bounds b = host::bounds(c);
  if (x < b.left || y < b.top || x >= b.left + 13 || y >= b.top + 23) return false;
  bool upper = y < b.top + 12;
  return D(c)->pressed == (upper ? kUp : kDown);
}

void mouseDrag(QxObject* c, int32_t x, int32_t y) {
  Data* st = D(c);
  if (st->pressed == kNone) return;
  if (!overPressedPart(c, x, y)) {
    show(c, kNone);
    return;
  }
  show(c, st->pressed);
  if (ticks16() - st->pressTime > kRepeatDelay) fireFor(c, st->pressed);
}

void mouseUp(QxObject* c, int32_t, int32_t) {
  D(c)->pressed = kNone;
  show(c, kNone);
}

// Held still over the pressed part: repeat as a drag there would.
void idle(QxObject* c) {
  Data* st = D(c);
  if (st->pressed != kNone && st->shown == st->pressed && ticks16() - st->pressTime > kRepeatDelay)
    fireFor(c, st->pressed);
}

#define FN(f) reinterpret_cast<void*>(f)
qx::plugin_abi::Behaviour gBehaviour = {{nullptr, nullptr, FN(drawArrows), FN(mouseDown), FN(mouseDrag), FN(mouseUp),
                                          nullptr, nullptr, nullptr, nullptr, FN(paneClosing), FN(idle),
                                          FN(drawArrows), nullptr, nullptr, nullptr}};
#undef FN

}  // namespace

ControlDefinition* littleArrowsDefinition() {
  static ControlDefinition d = {4,       "LittleArrows", sizeof(Data), 0x10,    {176, 177}, 13, 23, nullptr, 0,
                                nullptr, 0,              gEvents,      2,       &gBehaviour, 0, nullptr, 0,
                                nullptr, {0, 0}};
  return &d;
}

}  // namespace mavrol
