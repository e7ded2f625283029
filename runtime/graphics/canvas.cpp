// Canvas: the control whose content the program paints. Its pane draws the
// backdrop picture, then raises Paint with a Graphics for the pane; a press
// raises MouseDown in canvas coordinates, and when the handler returns True
// the drags and the release follow as MouseDrag and MouseUp.
#include <cstddef>

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "graphics/graphics_object.h"
#include "graphics/picture_object.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

extern "C" void RuntimeGraphicsDrawPicture(QxObject* g, QxObject* picture, int32_t x, int32_t y, int32_t w,
                                           int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh);

namespace qx::gfx::canvas {
namespace {

#pragma pack(push, 1)
struct Fields {
  ui::ControlFields common;
  QxObject* backdrop;
  QxObject* graphics;
  uint32_t reserved;
};
#pragma pack(pop)
static_assert(offsetof(Fields, backdrop) == 88);
static_assert(offsetof(Fields, graphics) == 92);
static_assert(sizeof(Fields) == 100, "the Canvas class's instance size");

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

QxEventRow gEvents[] = {
    {0, "Paint", "g As Graphics", "", 0, nullptr},
    {0, "MouseDown", "X As Integer, Y As Integer", "Boolean", 501, nullptr},
    {0, "MouseDrag", "X As Integer, Y As Integer", "", 506, nullptr},
    {0, "MouseUp", "X As Integer, Y As Integer", "", 502, nullptr},
};
enum { kPaint, kMouseDown, kMouseDrag, kMouseUp };

constexpr int32_t kDefault = -10000;

// The window's background under the canvas, as under a window of its own.
int32_t background(QxObject* o) {
  QxObject* w = F(o)->common.window;
  if (w && ui::windowFields(w)->hasBackColor) return ui::windowFields(w)->backColor;
  return platform::systemColor(platform::SystemColor::ButtonFace);
}

// The canvas's pane: the background, the backdrop at the top-left corner at
// its natural size, then Paint; the mouse in canvas coordinates.
class CanvasPane final : public ui::Pane {
 public:
  CanvasPane() = default;

 protected:
  void onDraw(int32_t x, int32_t y, int32_t w, int32_t h) override {
    QxObject* o = control();
    platform::drawSetColor(background(o));
    platform::drawFillRect(x, y, w, h);
    QxObject* g = makeGraphics(DrawingPort::forControl(o));
    if (imageOf(F(o)->backdrop))
      RuntimeGraphicsDrawPicture(g, F(o)->backdrop, 0, 0, kDefault, kDefault, 0, 0, kDefault, kDefault);
    qx::events::raise(o, gEvents[kPaint].declaration, 0, g);
    qx::objects::release(g);
  }
  bool onMouseDown(int32_t x, int32_t y, int32_t, int32_t) override {
    if (!enabled()) return false;
    return qx::events::raiseBoolean(control(), gEvents[kMouseDown].declaration, x - bounds().left, y - bounds().top);
  }
  void onMouseDrag(int32_t x, int32_t y) override {
    qx::events::raise(control(), gEvents[kMouseDrag].declaration, 0, x - bounds().left, y - bounds().top);
  }
  void onMouseUp(int32_t x, int32_t y) override {
    qx::events::raise(control(), gEvents[kMouseUp].declaration, 0, x - bounds().left, y - bounds().top);
  }
};

const ui::PaneClass kPaneClass = {platform::WidgetKind::SelfDrawn, nullptr, nullptr, nullptr, false};

int32_t createPane(QxObject* o) {
  ui::Pane::make<CanvasPane>(o, &kPaneClass);
  return 0;
}

void destroyCanvas(QxObject* o, QxClass*) {
  DrawingPort::forgetTarget(o);
  qx::objects::release(F(o)->backdrop);
  qx::objects::release(F(o)->graphics);
  F(o)->backdrop = F(o)->graphics = nullptr;
}

void redraw(QxObject* o) {
  if (ui::Pane* p = F(o)->common.pane) p->invalidate();
}

}  // namespace

// True when c's chain of enclosing canvases leads to canvas.
bool encloses(QxObject* canvas, QxObject* c) {
  int guard = 0;
  for (QxObject* e = ui::controlFields(c)->enclosingCanvas; e && guard < 1000; e = ui::controlFields(e)->enclosingCanvas, guard++)
    if (e == canvas) return true;
  return false;
}

void moveBy(QxObject* c, int32_t dx, int32_t dy) {
  ui::Rect16& b = ui::controlFields(c)->bounds;
  b = {int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx)};
  if (ui::Pane* p = ui::controlFields(c)->pane) p->setBounds(b);
}

namespace {

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace
}  // namespace qx::gfx::canvas

using qx::gfx::canvas::F;

extern "C" {

QxObject* canvasGraphicsGetter(QxObject* o, int32_t) {
  auto* f = F(o);
  if (!f->common.pane) return nullptr;
  if (!f->graphics) f->graphics = qx::gfx::makeGraphics(qx::gfx::DrawingPort::forControl(o));
  qx::objects::retain(f->graphics);
  return f->graphics;
}

// The area is painted again rather than copied: a canvas's Paint draws all
// of it. The controls that the canvas encloses (through any depth of
// enclosing canvases) move with the content.
void canvasScroll(QxObject* o, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (dx == 0 && dy == 0) return;
  qx::gfx::canvas::redraw(o);
  QxObject* window = F(o)->common.window;
  if (!window) return;
  qx::ui::forEachEntry(window, [&](QxObject* c) {
    if (c != o && qx::ui::isControl(c) && qx::gfx::canvas::encloses(o, c)) qx::gfx::canvas::moveBy(c, dx, dy);
    return true;
  });
}

void canvasBackdropSetter(QxObject* o, int32_t, QxObject* picture) {
  QxObject* old = F(o)->backdrop;
  qx::objects::retain(picture);
  F(o)->backdrop = picture;
  qx::objects::release(old);
  qx::gfx::canvas::redraw(o);
}

}  // extern "C"

namespace qx::gfx::canvas {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Graphics", "Graphics", ACC(canvasGraphicsGetter), nullptr, 0},
    {0, "Backdrop", "Picture", ACC(objGetter), ACC(canvasBackdropSetter), 88},
};
#undef ACC
}  // namespace
}  // namespace qx::gfx::canvas

extern const QxClassBehaviour qxClass_Canvas = {
    nullptr, qx::gfx::canvas::destroyCanvas, QX_ROWS(qx::gfx::canvas::kProperties), nullptr, 0,
    QX_ROWS(qx::gfx::canvas::gEvents), QX_ROWS(qx::gfx::canvas::kHandlers),
};
