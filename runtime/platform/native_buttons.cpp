// Push buttons, check boxes and radio buttons (toggled by the runtime, not
// by the toolkit), and self-drawn labels.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include <string>
#include <vector>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

void clickCallback(Fl_Widget*, void* data) {
  auto* n = static_cast<NativeWidget*>(data);
  if (n->events) n->events->clicked();
}

// Buttons of the three kinds: no '&' shortcuts, focus reported, the default
// look drawn as a black frame around the button.
template <typename Base>
struct Button : Base {
  NativeWidget* owner;
  Button(NativeWidget* n, int x, int y, int w, int h) : Base(x, y, w, h), owner(n) {
    Fl_Widget::clear_flag(Fl_Widget::SHORTCUT_LABEL);
    Base::type(FL_NORMAL_BUTTON);
    Base::callback(clickCallback, n);
    Base::when(FL_WHEN_RELEASE);
  }
  ~Button() override { delete owner; }
  int handle(int e) override {
    int r = Base::handle(e);
    if (e == FL_FOCUS && r && owner->events) owner->events->focusTaken();
    if (e == FL_UNFOCUS && owner->events) owner->events->focusLost();
    return r;
  }
  void draw() override {
    Base::draw();
    if (owner->underline) drawUnderline();
    if (owner->defaultLook) {
      fl_color(FL_BLACK);
      fl_rect(Base::x(), Base::y(), Base::w(), Base::h());
    }
  }
  // A line under the caption where the toolkit put it: centred on a push
  // button, after the mark of a check box or radio button (the mark is a
  // label-sized square 2 pixels in, the caption 2 + 3 pixels after it).
  void drawUnderline() {
    int lw = 0, lh = 0;
    Base::measure_label(lw, lh);
    if (lw <= 0) return;
    int lx = Base::x() + (Base::w() - lw) / 2;
    if (owner->kind != WidgetKind::PushButton) lx = Base::x() + Fl::box_dx(Base::box()) + 2 + Base::labelsize() + 2 + 3;
    fl_font(Base::labelfont(), Base::labelsize());
    int baseline = Base::y() + (Base::h() - lh) / 2 + fl_height() - fl_descent();
    fl_color(Base::active_r() ? Base::labelcolor() : fl_inactive(Base::labelcolor()));
    fl_xyline(lx, baseline + 1, lx + lw - 1);
  }
};

// Splits at CR, LF and CR LF (one break).
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') i++;
      lines.emplace_back();
    } else {
      lines.back() += s[i];
    }
  }
  return lines;
}

// The same text with every CR, LF or CR LF as one LF, the only line break
// the toolkit's wrapping draw knows (it shows a CR as "^M").
std::string withNewlines(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') i++;
      out += '\n';
    } else {
      out += s[i];
    }
  }
  return out;
}

// Static text: the first line centred vertically, each line aligned on its
// own; multi-line text wraps at words from the top.
struct Label : Fl_Widget {
  NativeWidget* owner;
  Label(NativeWidget* n, int x, int y, int w, int h) : Fl_Widget(x, y, w, h), owner(n) {}
  ~Label() override { delete owner; }
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_font(labelfont(), labelsize());
    fl_color(owner->textColor);
    if (owner->multiLine) drawWrapped();
    else drawLines();
    fl_pop_clip();
  }
  void drawWrapped() {
    Fl_Align a = owner->align == 1 ? FL_ALIGN_CENTER : owner->align == 2 ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
    fl_draw(withNewlines(owner->text).c_str(), x(), y(), w(), 32767, a | FL_ALIGN_TOP | FL_ALIGN_WRAP, nullptr, 0);
  }
  void drawLines() {
    int lineHeight = fl_height(), ascent = lineHeight - fl_descent();
    int baseline = y() + (h() - lineHeight) / 2 + ascent;
    for (const std::string& line : splitLines(owner->text)) {
      int width = static_cast<int>(fl_width(line.c_str(), static_cast<int>(line.size())));
      int lx = owner->align == 1 ? x() + (w() - width) / 2 : owner->align == 2 ? x() + w() - width : x();
      fl_draw(line.c_str(), static_cast<int>(line.size()), lx, baseline);
      if (owner->underline) fl_line(lx, baseline + 1, lx + width - 1, baseline + 1);
      baseline += lineHeight;
    }
  }
};

}  // namespace

Fl_Widget* makeButton(NativeWidget* n, int x, int y, int w, int h) {
  switch (n->kind) {
    case WidgetKind::CheckBox: return new Button<Fl_Check_Button>(n, x, y, w, h);
    case WidgetKind::RadioButton: return new Button<Fl_Round_Button>(n, x, y, w, h);
    default: return new Button<Fl_Button>(n, x, y, w, h);
  }
}

Fl_Widget* makeLabel(NativeWidget* n, int x, int y, int w, int h) { return new Label(n, x, y, w, h); }

}  // namespace qx::platform
