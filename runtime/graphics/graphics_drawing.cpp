// The drawing entry points of Graphics: lines, shapes, polygons, text,
// pictures and pixels, each drawn through the object's port.
#include <algorithm>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "graphics/graphics_object.h"
#include "graphics/print_job.h"
#include "graphics/picture_object.h"
#include "ui/native_text.h"

using qx::gfx::DrawingPort;
using qx::gfx::portOf;

namespace {

constexpr int32_t kDefault = -10000;

// Rectangles of ovals and rounded rectangles with left above right and top
// above bottom.
void normalise(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
}

void lineTo(DrawingPort* p, int32_t x, int32_t y) {
  p->draw([&](int32_t dx, int32_t dy) { qx::platform::drawLine(p->penX + dx, p->penY + dy, x + dx, y + dy, p->penWidth); });
  p->penX = x;
  p->penY = y;
}

// The points of an Integer array whose elements 1, 2, 3, 4, ... hold x1, y1,
// x2, y2, ...; a trailing lone x is left out.
std::vector<int32_t> points(QxArray* a) {
  std::vector<int32_t> xy;
  if (!a || a->dims != 1 || !a->top) return xy;
  int32_t last = a->bounds[0];
  for (int32_t i = 1; i + 1 <= last; i += 2) {
    xy.push_back(qx::vectors::ref<int32_t>(a->top, i));
    xy.push_back(qx::vectors::ref<int32_t>(a->top, i + 1));
  }
  return xy;
}

}  // namespace

extern "C" {

void RuntimeGraphicsDrawLine(QxObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DrawingPort* p = portOf(g);
  p->penX = x1;
  p->penY = y1;
  lineTo(p, x2, y2);
}

void RuntimeGraphicsDrawRect(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  DrawingPort* p = portOf(g);
  p->penX = x;
  p->penY = y;
  lineTo(p, x + w, y);
  lineTo(p, x + w, y + h);
  lineTo(p, x, y + h);
  lineTo(p, x, y);
}

void RuntimeGraphicsFillRect(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  DrawingPort* p = portOf(g);
  normalise(x, y, w, h);
  p->draw([&](int32_t dx, int32_t dy) { qx::platform::drawFillRect(x + dx, y + dy, w, h); });
}

void RuntimeGraphicsClearRect(QxObject*, int32_t, int32_t, int32_t, int32_t) {}

void RuntimeGraphicsDrawOval(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  normalise(x, y, w, h);
  portOf(g)->draw([&](int32_t dx, int32_t dy) { qx::platform::drawOval(x + dx, y + dy, w, h, false); });
}

void RuntimeGraphicsFillOval(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  normalise(x, y, w, h);
  portOf(g)->draw([&](int32_t dx, int32_t dy) { qx::platform::drawOval(x + dx, y + dy, w, h, true); });
}

void RuntimeGraphicsDrawRoundRect(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh) {
  normalise(x, y, w, h);
  portOf(g)->draw([&](int32_t dx, int32_t dy) { qx::platform::drawRoundRect(x + dx, y + dy, w, h, ow, oh, false); });
}

void RuntimeGraphicsFillRoundRect(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh) {
  normalise(x, y, w, h);
  portOf(g)->draw([&](int32_t dx, int32_t dy) { qx::platform::drawRoundRect(x + dx, y + dy, w, h, ow, oh, true); });
}

void graphicsDrawPolygon(QxObject* g, QxArray* a) {
  std::vector<int32_t> xy = points(a);
  if (xy.size() < 4) return;
  DrawingPort* p = portOf(g);
  p->penX = xy[0];
  p->penY = xy[1];
  for (size_t i = 2; i < xy.size(); i += 2) lineTo(p, xy[i], xy[i + 1]);
  lineTo(p, xy[0], xy[1]);
}

void graphicsFillPolygon(QxObject* g, QxArray* a) {
  std::vector<int32_t> xy = points(a);
  if (xy.size() < 6) return;
  portOf(g)->draw([&](int32_t dx, int32_t dy) {
    std::vector<int32_t> moved = xy;
    for (size_t i = 0; i < moved.size(); i += 2) moved[i] += dx, moved[i + 1] += dy;
    qx::platform::drawFillPolygon(moved.data(), static_cast<int32_t>(moved.size() / 2));
  });
}

void RuntimeGraphicsDrawString(QxObject* g, QxString* text, int32_t x, int32_t y, int32_t wrapWidth) {
  std::string s = qx::ui::toNative(text);
  if (s.empty()) return;
  DrawingPort* p = portOf(g);
  bool underline = (p->style & qx::gfx::kUnderline) != 0;
  p->draw([&](int32_t dx, int32_t dy) {
    p->chooseFont();
    qx::platform::drawText(s.data(), static_cast<int32_t>(s.size()), x + dx, y + dy, wrapWidth, underline);
  });
}

int32_t RuntimeGraphicsStringWidth(QxObject* g, QxString* text) {
  std::string s = qx::ui::toNative(text);
  return s.empty() ? 0 : portOf(g)->textWidth(s);
}

int32_t RuntimeGraphicsTextHeight(QxObject* g) { return portOf(g)->metrics().height; }
int32_t RuntimeGraphicsTextAscent(QxObject* g) { return portOf(g)->metrics().ascent; }

// -10000 in w or h means the picture's size, in sw or sh the resolved w or
// h; the source rectangle is clamped to the picture.
void RuntimeGraphicsDrawPicture(QxObject* g, QxObject* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  qx::gfx::NativeImage* img = qx::gfx::imageOf(picture);
  if (!img) return;
  if (w == kDefault) w = img->width;
  if (h == kDefault) h = img->height;
  if (sw == kDefault) sw = w;
  if (sh == kDefault) sh = h;
  qx::platform::NativeSurface* s = qx::gfx::imageSurface(img);
  if (!s) return;
  bool transparent = qx::gfx::pictureTransparent(picture) && qx::gfx::imageKeyable(img);
  portOf(g)->draw([&](int32_t dx, int32_t dy) {
    qx::platform::drawSurface(s, sx, sy, sw, sh, x + dx, y + dy, w, h, transparent);
  });
}

int32_t graphicsPixelGetter(QxObject* g, int32_t x, int32_t y) {
  int32_t c = 0;
  portOf(g)->draw([&](int32_t dx, int32_t dy) { c = qx::platform::drawReadPixel(x + dx, y + dy); });
  return c;
}

void graphicsPixelSetter(QxObject* g, int32_t x, int32_t y, int32_t c) {
  DrawingPort* p = portOf(g);
  p->draw([&](int32_t dx, int32_t dy) {
    qx::platform::drawSetColor(c);
    qx::platform::drawPoint(x + dx, y + dy);
  });
}

// The system's stop, note and caution icons are not drawn on this platform.
void graphicsDrawStopIcon(QxObject*, int32_t, int32_t) {}
void graphicsDrawNoteIcon(QxObject*, int32_t, int32_t) {}
void graphicsDrawCautionIcon(QxObject*, int32_t, int32_t) {}

// A printer port's page is done and a blank one begins; screen and picture
// ports have one page.
void RuntimeGraphicsNextPage(QxObject* g) {
  if (g && qx::gfx::portOf(g)->printJob) qx::gfx::portOf(g)->printJob->nextPage();
}

}  // extern "C"
