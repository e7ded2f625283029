// Focus and refresh entry points of controls and windows.
#include "platform/native_ui.h"
#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

using namespace qx::ui;

// The control's pane takes the focus when it accepts it; its window keeps
// it as its focus pane either way.
extern "C" void RuntimeSetFocus(QxObject* control) {
  if (!control || !isControl(control)) return;
  Pane* p = controlFields(control)->pane;
  if (!p || !p->acceptsFocus()) return;
  p->takeFocus();
}

extern "C" void clearFocus() {
  qx::platform::clearFocus();
  for (WindowView* v = WindowView::first(); v; v = v->next()) v->focusPane = nullptr;
}

// The first pane of the window that accepts the focus takes it.
extern "C" void formSetFocus(QxObject* window) {
  if (!window || !isWindow(window) || !windowFields(window)->view) return;
  for (Pane* p = windowFields(window)->view->firstPane(); p; p = p->next())
    if (p->acceptsFocus()) {
      p->takeFocus();
      return;
    }
}

extern "C" void RuntimeControlRefresh(QxObject* control) {
  if (!control || !isControl(control) || !controlFields(control)->pane) return;
  qx::platform::widgetRedraw(controlFields(control)->pane->native());
  qx::platform::flushDrawing();
}

// Redraws the whole control: the toolkit draws its widgets whole.
extern "C" void RuntimeControlRefreshRect(QxObject* control, int32_t, int32_t, int32_t, int32_t) {
  RuntimeControlRefresh(control);
}

extern "C" void formRefresh(QxObject* window) {
  if (!window || !isWindow(window) || !windowFields(window)->view) return;
  qx::platform::windowRedraw(windowFields(window)->view->native());
  qx::platform::flushDrawing();
}

extern "C" void formRefreshRect(QxObject* window, int32_t, int32_t, int32_t, int32_t) { formRefresh(window); }
