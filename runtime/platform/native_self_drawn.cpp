// Self-drawn widgets: the runtime paints them and hears their mouse presses
// (with capture) and focus; keys reach the focused pane through the key
// pre-translation, before the window sees them.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

struct SelfDrawn : Fl_Widget {
  NativeWidget* owner;
  bool captured = false;
  SelfDrawn(NativeWidget* n, int x, int y, int w, int h) : Fl_Widget(x, y, w, h), owner(n) {}
  ~SelfDrawn() override { delete owner; }

  void draw() override {
    if (!owner->events) return;
    fl_push_clip(x(), y(), w(), h());
    owner->events->draw(x(), y(), w(), h());
    fl_pop_clip();
  }

  // Every press on the widget is its own (none reaches the window under
  // it); only a captured one brings the drags and the release.
  int handle(int e) override {
    WidgetEvents* ev = owner->events;
    if (!ev) return 0;
    switch (e) {
      case FL_PUSH:
        if (owner->focusable && Fl::focus() != this) take_focus();
        captured = owner->events && owner->events->mouseDown(Fl::event_x(), Fl::event_y(), eventModifiers(),
                                                             Fl::event_clicks() + 1);
        return 1;
      case FL_DRAG:
        if (captured) ev->mouseDrag(Fl::event_x(), Fl::event_y());
        return 1;
      case FL_RELEASE:
        if (captured) {
          captured = false;
          ev->mouseUp(Fl::event_x(), Fl::event_y());
        }
        return 1;
      case FL_FOCUS:
        if (!owner->focusable) return 0;
        ev->focusTaken();
        return 1;
      case FL_UNFOCUS:
        ev->focusLost();
        return 1;
      case FL_KEYBOARD:
        return owner->focusable;  // offered to the pane by the key pre-translation already
      default:
        return 0;
    }
  }
};

}  // namespace

Fl_Widget* makeSelfDrawn(NativeWidget* n, int x, int y, int w, int h) { return new SelfDrawn(n, x, y, w, h); }

}  // namespace qx::platform
