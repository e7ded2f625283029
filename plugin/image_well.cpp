// ImageWell: a sunken well that shows a picture centred where it fits; the
// application hears its mouse events.
#include <FL/fl_draw.H>

#include <cstddef>

#include "controls.h"
#include "drawing.h"
#include "mouse_events.h"

namespace mavrol {
namespace {

// 20-byte record: the picture description, then the picture; the static_assert keeps image at byte
// 16, the offset the Image property record names.
struct Data {
  uint32_t description[4];  // words 2 and 3: the image's width and height
  QxObject* image;
};
static_assert(offsetof(Data, image) == 16 && sizeof(Data) == 20);

Data* D(QxObject* c) { return data<Data>(c); }

EventRecord gEvents[] = MAVROL_MOUSE_EVENTS;
MAVROL_MOUSE_SLOTS(gEvents)

void imageSetter(QxObject* c, int32_t, QxObject* picture) {
  // The held picture slot and its description are handed to replacePicture along with the new
  // picture before the redraw.
  replacePicture(&D(c)->image, D(c)->description, picture);
  host::invalidate(c);
}

// Replacing with null lets go of the held picture when the control is destroyed.
void destroying(QxObject* c) { replacePicture(&D(c)->image, D(c)->description, nullptr); }

// Centred on each axis where the image fits, else at the inner edge.
int32_t place(int32_t start, int32_t room, int32_t size) { return size <= room ? start + (room - size) / 2 : start; }

void drawWell(QxObject* c, QxObject* graphics) {
  host::graphicsContext(graphics);
  Bounds b = host::bounds(c);
  draw::Rect r{b.left, b.top, b.right, b.bottom};
  // Two-tone outer edge: the first polyline runs up the left and along the top, the second down
  // the right and along the bottom, each leaving out its last point.
  draw::polyline({{r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 2, r.top}}, 0x990000);
  draw::polyline({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}, draw::kWhite);
  // Inside that comes a one-pixel black frame, then a white field two pixels in from the bounds;
  // for bounds 0, 0, 32, 32 the field is 2, 2, 30, 30, which is 28 pixels square.
  r = r.inset(1);
  draw::frameRect(r, draw::kBlack);
  r = r.inset(1);
  draw::fillRect(r, draw::kWhite);
  Data* d = D(c);
  if (!d->image) return;
  int32_t w = static_cast<int32_t>(d->description[2]), h = static_cast<int32_t>(d->description[3]);
  // In that field, a 10-pixel-wide image starts at 2 + (28 - 10) / 2 = 11; a 40-pixel one is wider
  // than 28 and starts at 2.
  int32_t x = place(r.left, r.width(), w), y = place(r.top, r.height(), h);
  // The clip box is the image's own placed rectangle, w by h at (x, y).
  fl_push_clip(x, y, w, h);
  host::drawPicture(d->image, d->description, x, y, x + w, y + h);
  fl_pop_clip();
}

#define FN(f) reinterpret_cast<void*>(f)
PropertyRecord gProperties[] = {pluginAccessors("Appearance", "Image", "Picture", nullptr, FN(imageSetter), 16, true)};
qx::plugin_abi::Behaviour gBehaviour = {{nullptr, FN(destroying), FN(drawWell), FN(mouseDownSlot), FN(mouseDragSlot),
                                          FN(mouseUpSlot), nullptr, nullptr, nullptr, nullptr, FN(paneClosing),
                                          nullptr, FN(drawWell), nullptr, nullptr, nullptr}};
#undef FN

}  // namespace

ControlDefinition* imageWellDefinition() {
  static ControlDefinition d = {4,       "ImageWell", sizeof(Data), 0x8,     {182, 183}, 32, 32, gProperties, 1,
                                nullptr, 0,           gEvents,      3,       &gBehaviour, 0, nullptr, 0,
                                nullptr, {0, 0}};
  return &d;
}

}  // namespace mavrol
