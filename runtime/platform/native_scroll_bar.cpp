// Scroll bars and sliders: a value between a minimum and a maximum, moved
// by the user and reported as a change. A scroll bar moves by lines (its
// arrows), pages (its trough) or the thumb; a slider by its knob, which a
// press moves to the pointer, or by keys. Line and page steps report at
// once; the thumb or knob reports while it moves when live, else once at
// its release.
#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Slider.H>

#include <algorithm>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

template <typename Base>
struct Mover : Base {
  NativeWidget* owner;
  int lastReported = 0;
  bool live = true;
  // The press holds the thumb: the moves that follow are drags of it.
  bool thumbHeld = false;
  Mover(NativeWidget* n, int x, int y, int w, int h) : Base(x, y, w, h), owner(n) {
    Base::callback(changedCallback, n);
    Base::when(FL_WHEN_CHANGED);
  }
  ~Mover() override { delete owner; }

  int handle(int e) override {
    if (e == FL_PUSH) {
      int before = static_cast<int>(Base::value());
      thumbHeld = false;
      int r = Base::handle(e);
      // A scroll bar's press that moved nothing holds the thumb (or an
      // arrow at its end); every press of a slider holds the knob.
      thumbHeld = owner->kind == WidgetKind::Slider || static_cast<int>(Base::value()) == before;
      return r;
    }
    int r = Base::handle(e);
    if (e == FL_RELEASE) {
      thumbHeld = false;
      report();
    }
    return r;
  }

  // Reports a value the runtime has not seen yet.
  void report() {
    int v = static_cast<int>(Base::value());
    if (v == lastReported || !owner->events) return;
    lastReported = v;
    owner->events->changed();
  }
  static void changedCallback(Fl_Widget* w, void*) {
    auto* s = static_cast<Mover*>(w);
    if (!s->live && s->thumbHeld && Fl::event_state(FL_BUTTON1)) return;
    s->report();
  }
};

using ScrollBar = Mover<Fl_Scrollbar>;
using Slider = Mover<Fl_Slider>;

}  // namespace

Fl_Widget* makeScrollBar(NativeWidget* n, int x, int y, int w, int h) {
  auto* b = new ScrollBar(n, x, y, w, h);
  b->type(h >= w ? FL_VERTICAL : FL_HORIZONTAL);
  b->linesize(1);
  return b;
}

Fl_Widget* makeSlider(NativeWidget* n, int x, int y, int w, int h) {
  auto* s = new Slider(n, x, y, w, h);
  s->type(h >= w ? FL_VERT_NICE_SLIDER : FL_HOR_NICE_SLIDER);
  s->box(FL_FLAT_BOX);
  s->step(1);
  return s;
}

// The toolkit pages a scroll bar by range * share / (1 - share), the share
// being the thumb's part of the track: a share of (page + 1/2) over
// (range + page + 1/2) pages by exactly `page` (the half keeps rounding
// from taking a pixel's worth off). A vertical slider has its minimum at
// the bottom.
void widgetSetScroll(NativeWidget* n, const ScrollSettings& s) {
  int range = std::max(0, s.maximum - s.minimum), line = std::max(1, s.lineStep);
  int v = std::clamp(s.value, s.minimum, s.minimum + range);
  if (n->kind == WidgetKind::ScrollBar) {
    auto* b = static_cast<ScrollBar*>(n->widget);
    double page = std::max(1, s.pageStep) + 0.5;
    b->Fl_Scrollbar::value(v, 1, s.minimum, range + 1);
    b->slider_size(range > 0 ? page / (range + page) : 1.0);
    b->linesize(line);
    b->live = s.live;
    b->lastReported = v;
    b->redraw();
  } else if (n->kind == WidgetKind::Slider) {
    auto* b = static_cast<Slider*>(n->widget);
    if (b->type() == FL_VERT_NICE_SLIDER) b->bounds(s.minimum + range, s.minimum);
    else b->bounds(s.minimum, s.minimum + range);
    b->Fl_Slider::value(v);
    b->live = s.live;
    b->lastReported = v;
    b->redraw();
  }
}

int32_t widgetScrollValue(const NativeWidget* n) {
  if (n->kind == WidgetKind::ScrollBar) return static_cast<int32_t>(static_cast<const ScrollBar*>(n->widget)->value());
  if (n->kind == WidgetKind::Slider) return static_cast<int32_t>(static_cast<const Slider*>(n->widget)->value());
  return 0;
}

}  // namespace qx::platform
