// Showing, hiding, modal showing and closing windows, and the list of
// windows.
#include "ui/window_entry_points.h"

#include "core/events.h"
#include "ui/event_loop.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

using namespace qx::ui;

namespace {

WindowView* viewOf(QxObject* w) { return w && isWindow(w) ? windowFields(w)->view : nullptr; }

}  // namespace

extern "C" void RuntimeShowWindow(QxObject* w) {
  if (WindowView* v = viewOf(w)) v->show();
}

extern "C" void RuntimeHideWindow(QxObject* w) {
  if (WindowView* v = viewOf(w)) v->hide();
}

// Steps of the event loop until the window is hidden or gone; the quit
// flag alone does not end it.
extern "C" void RuntimeShowModal(QxObject* w) {
  WindowView* v = viewOf(w);
  if (!v) return;
  v->show();
  qx::objects::retain(w);
  while (viewOf(w) && viewOf(w)->wantedVisible) loopStep();
  qx::objects::release(w);
}

extern "C" void RuntimeCloseWindow(QxObject* w) {
  if (WindowView* v = viewOf(w)) v->requestClose();
}

extern "C" int32_t getWindowCount() { return WindowView::count(); }

extern "C" QxObject* getWindow(int32_t i) {
  for (WindowView* v = WindowView::first(); v; v = v->next())
    if (i-- == 0) {
      qx::objects::retain(v->window());
      return v->window();
    }
  return nullptr;
}
