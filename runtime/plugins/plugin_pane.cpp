// The plug-in pane (waiting for the self-drawn pane kind of the control base).
#include "plugins/plugin_pane.h"

#include "ui/control_object.h"
#include "ui/pane.h"

namespace qx::plugins {

int32_t createPluginPane(QxObject*) { return 0; }

void invalidateControl(QxObject* control) {
  qx::ui::Pane* p = control ? qx::ui::controlFields(control)->pane : nullptr;
  if (p) qx::plat::widgetRedraw(p->native());
}

}  // namespace qx::plugins
