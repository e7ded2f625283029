// Progress bars: a bar filled to value / maximum, in the selection colour.
#include <FL/Fl_Progress.H>

#include <algorithm>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

struct Progress : Fl_Progress {
  NativeWidget* owner;
  Progress(NativeWidget* n, int x, int y, int w, int h) : Fl_Progress(x, y, w, h), owner(n) {
    minimum(0);
    maximum(100);
    value(0);
    box(FL_DOWN_BOX);
    color(FL_WHITE);
    selection_color(fl_rgb_color(0, 0, 128));
  }
  ~Progress() override { delete owner; }
};

}  // namespace

Fl_Widget* makeProgress(NativeWidget* n, int x, int y, int w, int h) { return new Progress(n, x, y, w, h); }

// The full 32-bit range: values outside 0 ... maximum show as empty or full.
void widgetSetProgress(NativeWidget* n, int32_t value, int32_t maximum) {
  if (n->kind != WidgetKind::Progress) return;
  auto* p = static_cast<Progress*>(n->widget);
  double top = std::max<int32_t>(maximum, 0);
  p->maximum(top > 0 ? static_cast<float>(top) : 1.0f);
  p->value(static_cast<float>(std::clamp<double>(value, 0, top)));
  p->redraw();
}

}  // namespace qx::platform
