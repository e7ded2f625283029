// Rectangle, Oval and RoundRectangle: shapes that the runtime draws itself
// from their pane-mirrored properties. A Rectangle's border is BorderWidth
// nested frames, left and top edges in TopLeftColor, right and bottom in
// BottomRightColor (a bevel); the outlines of ovals and round rectangles
// are one pixel wide whatever BorderWidth is.
#include <cstddef>

#include "core/runtime_classes.h"
#include "platform/native_draw.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/pane.h"

namespace qx::ui::shapes {
namespace {

#pragma pack(push, 1)
// The packed layout starts with the shared control fields, and the property rows below reach each
// int through its offsetof, so field order and sizes must match the class's instance size.
struct RectangleFields {
  ControlFields common;
  int32_t fillColor, borderWidth, topLeftColor, bottomRightColor;
};
struct OvalFields {
  ControlFields common;
  int32_t fillColor, borderWidth, borderColor;
};
struct RoundRectangleFields {
  ControlFields common;
  int32_t fillColor, borderWidth, borderColor;
  int16_t ovalWidth, ovalHeight;
};
#pragma pack(pop)
// All three totals imply 88 bytes of ControlFields: Rectangle 88 + 4×4 = 104, Oval 88 + 3×4 = 100,
// RoundRectangle 88 + 3×4 + 2×2 = 104.
static_assert(sizeof(RectangleFields) == 104, "the Rectangle class's instance size");
static_assert(sizeof(OvalFields) == 100, "the Oval class's instance size");
static_assert(sizeof(RoundRectangleFields) == 104, "the RoundRectangle class's instance size");

// This reinterprets the object pointer itself, so each struct must begin where the object does;
// the object's class is not checked.
template <typename T>
T* fields(QxObject* o) {
  return reinterpret_cast<T*>(o);
}

// The whole bounds are filled first, then each of BorderWidth frames is drawn inset by one more
// pixel than the last.
void drawRectangle(QxObject* o, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* f = fields<RectangleFields>(o);
  platform::drawSetColor(f->fillColor);
  platform::drawFillRect(x, y, w, h);
  // Zero or negative BorderWidth draws no frame, and the loop stops once 2*i reaches w or h. For
  // example, with w=5, h=3 and BorderWidth 3, frame i=1 has l=1, t=1, r=3, b=1 and is drawn, but
  // at i=2 the check 4<3 fails, so no frame is drawn with its edges crossed.
  for (int32_t i = 0; i < f->borderWidth && 2 * i < w && 2 * i < h; i++) {
    int32_t l = x + i, t = y + i, r = x + w - 1 - i, b = y + h - 1 - i;
    platform::drawSetColor(f->topLeftColor);
    // The top-left colour takes the whole top row and left column, corners included.
    platform::drawFillRect(l, t, r - l + 1, 1);
    platform::drawFillRect(l, t, 1, b - t + 1);
    platform::drawSetColor(f->bottomRightColor);
    // The bottom and right edges start at l+1 and t+1, so the top-right and bottom-left corners
    // keep the top-left colour and only the bottom-right corner gets BottomRightColor.
    platform::drawFillRect(l + 1, b, r - l, 1);
    platform::drawFillRect(r, t + 1, 1, b - t);
  }
}

void drawOval(QxObject* o, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* f = fields<OvalFields>(o);
  platform::drawSetColor(f->fillColor);
  platform::drawOval(x, y, w, h, true);
  // BorderWidth only decides whether an outline is drawn; the fill is drawn even when it is zero
  // or negative.
  if (f->borderWidth <= 0) return;
  platform::drawSetColor(f->borderColor);
  platform::drawOval(x, y, w, h, false);
}

void drawRoundRectangle(QxObject* o, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* f = fields<RoundRectangleFields>(o);
  platform::drawSetColor(f->fillColor);
  // The corner ovals come from OvalWidth and OvalHeight, which are 10 by 10 for a new shape.
  platform::drawRoundRect(x, y, w, h, f->ovalWidth, f->ovalHeight, true);
  if (f->borderWidth <= 0) return;
  platform::drawSetColor(f->borderColor);
  platform::drawRoundRect(x, y, w, h, f->ovalWidth, f->ovalHeight, false);
}

using Painter = void (*)(QxObject* o, int32_t x, int32_t y, int32_t w, int32_t h);

// One pane type serves all three shapes; the painter chosen at creation decides which shape it
// draws.
struct ShapePane : Pane {
  Painter paint;
  explicit ShapePane(Painter p) : paint(p) {}
  // The area passed in is ignored: the whole shape is redrawn at the pane's bounds each time.
  void onDraw(int32_t, int32_t, int32_t, int32_t) override {
    const Rect16& r = bounds();
    paint(control(), r.left, r.top, r.width(), r.height());
  }
  // The shape may cover less than before: the window repaints what lies
  // under it too.
  void mirroredChanged() override { invalidate(bounds()); }
};

// All three shape classes share this self-drawn pane class.
const PaneClass kPaneClass = {platform::WidgetKind::SelfDrawn, nullptr, nullptr, nullptr, false};

// The painter is a template argument, so each shape class gets its own handler function, and the
// pane carries the only per-object choice. It returns 0 whatever make yields.
template <Painter P>
int32_t createPane(QxObject* o) {
  Pane::make<ShapePane>(o, &kPaneClass, P);
  return 0;
}

// What a new shape has until its texts say otherwise: white inside, a
// black one-pixel border.
void constructRectangle(QxObject* o, QxClass*) {
  auto* f = fields<RectangleFields>(o);
  f->fillColor = 0xFFFFFF;
  f->borderWidth = 1;
}
void constructOval(QxObject* o, QxClass*) {
  auto* f = fields<OvalFields>(o);
  f->fillColor = 0xFFFFFF;
  f->borderWidth = 1;
}
void constructRoundRectangle(QxObject* o, QxClass*) {
  auto* f = fields<RoundRectangleFields>(o);
  f->fillColor = 0xFFFFFF;
  f->borderWidth = 1;
  // Both corner radii start at 10.
  f->ovalWidth = f->ovalHeight = 10;
}

// CreatePane is the only handler each shape class has.
const QxHandlerRow kRectangleHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane<drawRectangle>)}};
const QxHandlerRow kOvalHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane<drawOval>)}};
const QxHandlerRow kRoundRectangleHandlers[] = {
    {"CreatePane", reinterpret_cast<void*>(createPane<drawRoundRectangle>)}};

// The last value of each row is the byte offset that the generic pane accessors read and write.
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kRectangleProperties[] = {
    {0, "FillColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(RectangleFields, fillColor)},
    {0, "BorderWidth", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(RectangleFields, borderWidth)},
    {0, "TopLeftColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(RectangleFields, topLeftColor)},
    {0, "BottomRightColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter),
     offsetof(RectangleFields, bottomRightColor)},
};
const QxPropertyRow kOvalProperties[] = {
    {0, "FillColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(OvalFields, fillColor)},
    {0, "BorderWidth", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(OvalFields, borderWidth)},
    {0, "BorderColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(OvalFields, borderColor)},
};
// OvalWidth and OvalHeight are int16 fields, so they use the short accessors while the other rows
// use the int ones.
const QxPropertyRow kRoundRectangleProperties[] = {
    {0, "FillColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(RoundRectangleFields, fillColor)},
    {0, "BorderWidth", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(RoundRectangleFields, borderWidth)},
    {0, "BorderColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(RoundRectangleFields, borderColor)},
    {0, "OvalWidth", "Integer", ACC(paneShortGetter), ACC(paneShortSetter), offsetof(RoundRectangleFields, ovalWidth)},
    {0, "OvalHeight", "Integer", ACC(paneShortGetter), ACC(paneShortSetter),
     offsetof(RoundRectangleFields, ovalHeight)},
};
#undef ACC

}  // namespace
}  // namespace qx::ui::shapes

using namespace qx::ui::shapes;

// A constructor sets defaults, and no destructor is given because the shapes own no strings.
extern const QxClassBehaviour qxClass_Rectangle = {
    constructRectangle, nullptr, QX_ROWS(kRectangleProperties), nullptr, 0, nullptr, 0, QX_ROWS(kRectangleHandlers),
};
extern const QxClassBehaviour qxClass_Oval = {
    constructOval, nullptr, QX_ROWS(kOvalProperties), nullptr, 0, nullptr, 0, QX_ROWS(kOvalHandlers),
};
extern const QxClassBehaviour qxClass_RoundRectangle = {
    constructRoundRectangle, nullptr, QX_ROWS(kRoundRectangleProperties), nullptr, 0, nullptr, 0,
    QX_ROWS(kRoundRectangleHandlers),
};
