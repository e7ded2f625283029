// The plug-in pane (waiting for the self-drawn pane kind of the control
// base) and the host functions that reach a control's pane and drawing.
#include "plugins/plugin_pane.h"

#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_object.h"

namespace qx::plugins {
namespace {

constexpr uint32_t kSystemFace = 0xC0C0C0;

qx::ui::Pane* paneOf(QxObject* control) { return control ? qx::ui::controlFields(control)->pane : nullptr; }

}  // namespace

int32_t createPluginPane(QxObject*) { return 0; }

void invalidateControl(QxObject* control) {
  if (qx::ui::Pane* p = paneOf(control)) qx::plat::widgetRedraw(p->native());
}

}  // namespace qx::plugins

using qx::plugins::invalidateControl;

extern "C" void ZOLTInvalidateControl(QxObject* control) { invalidateControl(control); }

// The toolkit repaints a widget whole: the rectangle widens to the pane.
extern "C" void ZOLTInvalidateControlRect(QxObject* control, int32_t, int32_t, int32_t, int32_t) {
  invalidateControl(control);
}

// The colour behind the control: its window's back colour when it has one,
// else the system face colour that windows are painted with.
extern "C" void ZOLTSetSpecialBackground(QxObject* control, uint32_t* colour) {
  if (!colour) return;
  *colour = 0xFFFFFF;
  QxObject* window = control ? qx::ui::controlFields(control)->window : nullptr;
  if (!window) return;
  const auto* w = reinterpret_cast<const qx::ui::WindowFields*>(window);
  *colour = w->hasBackColor ? static_cast<uint32_t>(w->backColor) & 0xFFFFFF : qx::plugins::kSystemFace;
}
