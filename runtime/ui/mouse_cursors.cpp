// Mouse cursors: ArrowCursor, WatchCursor and IBeamCursor make MouseCursor
// objects of the system's shapes, and a window's pointer shape is chosen in
// this order: the application's cursor, the window's, then that of the
// control under the pointer; with none of them the window's widgets and
// the system choose.
#include "ui/mouse_cursors.h"

#include "core/application_class.h"
#include "core/application_state.h"
#include "core/runtime_classes.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::ui::cursors {
namespace {

using platform::PointerShape;

// The system shape a cursor object stands for. A cursor from a project item
// holds its resource number at offset 16 instead and has no shape here.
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
  int32_t s = objects::field<int32_t>(const_cast<QxObject*>(cursor), kShapeField);
  return s >= 0 && s <= static_cast<int32_t>(PointerShape::IBeam) ? static_cast<PointerShape>(s) : PointerShape::Unset;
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

extern "C" {
QxObject* getArrowCursor() { return qx::ui::cursors::makeCursor(qx::platform::PointerShape::Arrow); }
QxObject* getWatchCursor() { return qx::ui::cursors::makeCursor(qx::platform::PointerShape::Watch); }
QxObject* getIBeamCursor() { return qx::ui::cursors::makeCursor(qx::platform::PointerShape::IBeam); }
}
