// Line: a line of BorderWidth pixels in LineColor (black when 0) from
// (X1, Y1) to (X2, Y2), in window coordinates. Its pane covers the two
// points' bounding box widened by half the width on each side; setting a
// point or the width moves the pane.
#include <algorithm>
#include <cstddef>

#include "core/runtime_classes.h"
#include "platform/native_draw.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/pane.h"

namespace qx::ui::line {
namespace {

#pragma pack(push, 1)
struct Fields {
  ControlFields common;
  int32_t x1, y1, x2, y2;
  int32_t borderWidth;
  int32_t lineColor;
};
#pragma pack(pop)
static_assert(offsetof(Fields, x1) == 88);
static_assert(offsetof(Fields, borderWidth) == 104);
static_assert(sizeof(Fields) == 112, "the Line class's instance size");

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

Rect16 lineBounds(const Fields* f) {
  int32_t w = std::max(f->borderWidth, 1), before = w / 2, after = w - w / 2;
  auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  return {clamp16(std::min(f->y1, f->y2) - before), clamp16(std::min(f->x1, f->x2) - before),
          clamp16(std::max(f->y1, f->y2) + after), clamp16(std::max(f->x1, f->x2) + after)};
}

struct LinePane : Pane {
  void onDraw(int32_t, int32_t, int32_t, int32_t) override {
    Fields* f = F(control());
    if (f->borderWidth <= 0) return;
    platform::drawSetColor(f->lineColor);
    platform::drawLine(f->x1, f->y1, f->x2, f->y2, f->borderWidth);
  }
  void mirroredChanged() override { invalidate(bounds()); }
};

const PaneClass kPaneClass = {platform::WidgetKind::SelfDrawn, nullptr, nullptr, nullptr, false};

int32_t createPane(QxObject* o) {
  F(o)->common.bounds = lineBounds(F(o));
  Pane::make<LinePane>(o, &kPaneClass);
  return 0;
}

void constructLine(QxObject* o, QxClass*) { F(o)->borderWidth = 1; }

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

// Stores a point coordinate or the width (the field at pos) and moves the
// pane over the new bounding box; the window repaints both places.
void setGeometry(QxObject* o, int32_t pos, int32_t v) {
  if (pos < static_cast<int32_t>(offsetof(Fields, x1)) || pos > static_cast<int32_t>(offsetof(Fields, borderWidth)))
    return;
  qx::objects::field<int32_t>(o, pos) = v;
  Rect16 r = lineBounds(F(o));
  Pane* p = F(o)->common.pane;
  if (p) p->invalidate(p->bounds());
  F(o)->common.bounds = r;
  if (!p) return;
  p->setBounds(r);
  p->invalidate(r);
}

}  // namespace qx::ui::line

extern "C" void linePosSetter(QxObject* o, int32_t pos, int32_t v) { qx::ui::line::setGeometry(o, pos, v); }

namespace qx::ui::line {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "X1", "Integer", ACC(paneIntGetter), ACC(linePosSetter), offsetof(Fields, x1)},
    {0, "Y1", "Integer", ACC(paneIntGetter), ACC(linePosSetter), offsetof(Fields, y1)},
    {0, "X2", "Integer", ACC(paneIntGetter), ACC(linePosSetter), offsetof(Fields, x2)},
    {0, "Y2", "Integer", ACC(paneIntGetter), ACC(linePosSetter), offsetof(Fields, y2)},
    {0, "BorderWidth", "Integer", ACC(paneIntGetter), ACC(linePosSetter), offsetof(Fields, borderWidth)},
    {0, "LineColor", "Color", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(Fields, lineColor)},
    {0, "Visible", "Boolean", ACC(controlVisibleGetter), ACC(ControlVisibleSetter), 0},
};
#undef ACC
}  // namespace
}  // namespace qx::ui::line

extern const QxClassBehaviour qxClass_Line = {
    qx::ui::line::constructLine, nullptr, QX_ROWS(qx::ui::line::kProperties), nullptr, 0, nullptr, 0,
    QX_ROWS(qx::ui::line::kHandlers),
};
