// Scroll bars: a value between a minimum and a maximum, moved by the user
// by lines, pages or the thumb and reported as a change (while the thumb
// moves, or once at its release).
#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>

#include <algorithm>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

struct ScrollBar : Fl_Scrollbar {
  NativeWidget* owner;
  int lastReported = 0;
  ScrollBar(NativeWidget* n, int x, int y, int w, int h) : Fl_Scrollbar(x, y, w, h), owner(n) {
    type(h >= w ? FL_VERTICAL : FL_HORIZONTAL);
    callback(changedCallback, n);
    when(FL_WHEN_CHANGED);
    linesize(1);
  }
  ~ScrollBar() override { delete owner; }

  // Reports a value the runtime has not seen yet.
  static void changedCallback(Fl_Widget* w, void*) {
    auto* s = static_cast<ScrollBar*>(w);
    int v = static_cast<int>(s->value());
    if (v == s->lastReported || !s->owner->events) return;
    s->lastReported = v;
    s->owner->events->changed();
  }
};

ScrollBar* bar(NativeWidget* n) { return n->kind == WidgetKind::ScrollBar ? static_cast<ScrollBar*>(n->widget) : nullptr; }

}  // namespace

Fl_Widget* makeScrollBar(NativeWidget* n, int x, int y, int w, int h) { return new ScrollBar(n, x, y, w, h); }

// The toolkit's page step is the visible share of the whole: a page of
// `page` over the range min ... max is a window of `page` over max - min + page.
void widgetSetScroll(NativeWidget* n, const ScrollSettings& s) {
  ScrollBar* b = bar(n);
  if (!b) return;
  int range = std::max(0, s.maximum - s.minimum), page = std::max(1, s.pageStep);
  int v = std::clamp(s.value, s.minimum, s.minimum + range);
  b->Fl_Scrollbar::value(v, page, s.minimum, range + page);
  b->linesize(std::max(1, s.lineStep));
  b->when(s.live ? FL_WHEN_CHANGED : FL_WHEN_RELEASE);
  b->lastReported = v;
  b->redraw();
}

int32_t widgetScrollValue(const NativeWidget* n) {
  const ScrollBar* b = bar(const_cast<NativeWidget*>(n));
  return b ? static_cast<int32_t>(b->value()) : 0;
}

}  // namespace qx::platform
