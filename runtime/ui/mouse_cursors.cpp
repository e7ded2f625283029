// Mouse cursors: ArrowCursor, WatchCursor and IBeamCursor make MouseCursor
// objects of the system's shapes, and a window's pointer shape is chosen in
// this order: the application's cursor, the window's, then that of the
// control under the pointer; with none of them the window's widgets and
// the system choose.
#include "ui/mouse_cursors.h"

#include <cstdio>

#include "core/application_class.h"
#include "core/application_state.h"
#include "core/cursor_resource.h"
#include "core/loaded_image.h"
#include "core/runtime_classes.h"
#include "core/startup_hooks.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::ui::cursors {
namespace {

using platform::PointerShape;

// The shape a cursor object stands for; a cursor from a project item also
// holds its resource number.
constexpr int32_t kResourceField = 16;
constexpr int32_t kShapeField = 20;

QxObject* makeCursor(PointerShape s) {
  QxObject* c = objects::create(runtime_classes::get(runtime_classes::Id::MouseCursor));
  objects::field<int32_t>(c, kShapeField) = static_cast<int32_t>(s);
  return c;
}

// The last control in creation order whose visible pane holds the point:
// the one drawn on top.
QxObject* controlAt(QxObject* window, int32_t x, int32_t y) {
  QxObject* under = nullptr;
  forEachEntry(window, [&](QxObject* o) {
    if (!isControl(o)) return true;
    if (shownAt(*controlFields(o), x, y)) under = o;
    return true;
  });
  return under;
}

}  // namespace

PointerShape shapeOf(const QxObject* cursor) {
  if (!cursor) return PointerShape::Unset;
  auto s = static_cast<PointerShape>(objects::field<int32_t>(const_cast<QxObject*>(cursor), kShapeField));
  return platform::pointerShapeKnown(s) ? s : PointerShape::Unset;
}

// The shape of a cursor resource: each pixel clear, black or white.
PointerShape shapeOfResource(const cursor_resource::Cursor& c) {
  uint8_t pixels[256];
  for (int row = 0; row < cursor_resource::kSide; row++)
    for (int column = 0; column < cursor_resource::kSide; column++) {
      uint8_t& p = pixels[row * cursor_resource::kSide + column];
      if (cursor_resource::bit(c.image, row, column)) p = 1;
      else p = cursor_resource::bit(c.mask, row, column) ? 2 : 0;
    }
  return platform::pointerImage(pixels, c.hotColumn, c.hotRow);
}

void refreshAll() {
  for (WindowView* v = WindowView::first(); v; v = v->next())
    if (v->native()) platform::windowUpdateCursor(v->native());
}

}  // namespace qx::ui::cursors

namespace qx::ui {

platform::PointerShape WindowView::cursorAt(int32_t x, int32_t y) {
  using platform::PointerShape;
  if (QxObject* app = application::appObject()) {
    PointerShape s = cursors::shapeOf(objects::field<QxObject*>(app, application::kMouseCursorField));
    if (s != PointerShape::Unset) return s;
  }
  PointerShape s = cursors::shapeOf(windowFields(window_)->mouseCursor);
  if (s != PointerShape::Unset) return s;
  QxObject* under = cursors::controlAt(window_, x, y);
  return under ? cursors::shapeOf(controlFields(under)->mouseCursor) : PointerShape::Unset;
}

}  // namespace qx::ui

namespace qx::application {
void refreshCursor() { ui::cursors::refreshAll(); }
}  // namespace qx::application

// A project's cursor item: a MouseCursor of the shape in its resource. A
// resource that is missing or too short is reported, and its cursor leaves
// the pointer to the system.
QxObject* qx::hooks::makeMouseCursor(uint32_t resource) {
  using namespace qx;
  QxObject* c = ui::cursors::makeCursor(platform::PointerShape::Unset);
  objects::field<uint32_t>(c, ui::cursors::kResourceField) = resource;
  const uint8_t* bytes = nullptr;
  uint64_t available = 0;
  cursor_resource::Cursor shape;
  if (image::resource(resource, &bytes, &available) && cursor_resource::read(bytes, available, &shape))
    objects::field<int32_t>(c, ui::cursors::kShapeField) = static_cast<int32_t>(ui::cursors::shapeOfResource(shape));
  else
    std::fprintf(stderr, "QX: the mouse cursor of resource %u is missing or shorter than %zu bytes.\n", resource,
                 cursor_resource::kBytes);
  return c;
}

extern "C" {
QxObject* getArrowCursor() { return qx::ui::cursors::makeCursor(qx::platform::PointerShape::Arrow); }
QxObject* getWatchCursor() { return qx::ui::cursors::makeCursor(qx::platform::PointerShape::Watch); }
QxObject* getIBeamCursor() { return qx::ui::cursors::makeCursor(qx::platform::PointerShape::IBeam); }
}
