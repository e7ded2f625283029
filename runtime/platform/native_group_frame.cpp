// Group frames: an engraved frame with its caption at the top left, over
// the frame line, underlined when the font says so. Not a container: the
// controls inside are the window's own widgets.
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

struct GroupFrame : Fl_Widget {
  NativeWidget* owner;
  GroupFrame(NativeWidget* n, int x, int y, int w, int h) : Fl_Widget(x, y, w, h), owner(n) {
    box(FL_NO_BOX);
    clear_visible_focus();
  }
  ~GroupFrame() override { delete owner; }
  int handle(int) override { return 0; }  // clicks go to the window

  void draw() override {
    fl_font(labelfont(), labelsize());
    const std::string& text = owner->text;
    int tw = text.empty() ? 0 : static_cast<int>(fl_width(text.data(), static_cast<int>(text.size())));
    int th = fl_height();
    int top = y() + th / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
    if (text.empty()) return;
    int tx = x() + 8;
    fl_color(parent() ? parent()->color() : FL_BACKGROUND_COLOR);
    fl_rectf(tx - 2, y(), tw + 4, th);
    fl_color(active_r() ? owner->textColor : fl_inactive(owner->textColor));
    int baseline = y() + th - fl_descent();
    fl_draw(text.data(), static_cast<int>(text.size()), tx, baseline);
    if (owner->underline) fl_xyline(tx, baseline + 1, tx + tw - 1);
  }
};

}  // namespace

Fl_Widget* makeGroupFrame(NativeWidget* n, int x, int y, int w, int h) { return new GroupFrame(n, x, y, w, h); }

}  // namespace qx::platform
