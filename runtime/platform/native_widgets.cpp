// The child widgets of controls: push buttons, check boxes and radio buttons
// (toggled by the runtime, not by the toolkit), and self-drawn labels.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fltk_classes.h"

namespace qx::plat {

struct NativeWidget {
  Fl_Widget* widget = nullptr;
  WidgetKind kind;
  WidgetEvents* events = nullptr;
  std::string text;
  bool defaultLook = false;
  int32_t align = 0;
  Fl_Color textColor = FL_BLACK;
  bool multiLine = false;
  bool underline = false;
};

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
    return r;
  }
  void draw() override {
    Base::draw();
    if (owner->defaultLook) {
      fl_color(FL_BLACK);
      fl_rect(Base::x(), Base::y(), Base::w(), Base::h());
    }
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
    fl_draw(owner->text.c_str(), x(), y(), w(), 32767, a | FL_ALIGN_TOP | FL_ALIGN_WRAP, nullptr, 0);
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

struct FaceSlot {
  std::string name;
  Fl_Font first;
};
std::vector<FaceSlot> gFaces;
Fl_Font gNextFree = FL_FREE_FONT;

// Named faces go to fontconfig in four styles: plain, bold, italic, both.
Fl_Font namedFace(const std::string& face) {
  for (const FaceSlot& f : gFaces)
    if (f.name == face) return f.first;
  static const char kStyle[] = " BIP";
  Fl_Font first = gNextFree;
  for (int i = 0; i < 4; i++) {
    std::string xft = kStyle[i] + face;
    Fl::set_font(static_cast<Fl_Font>(first + i), strdup(xft.c_str()));
  }
  gNextFree = static_cast<Fl_Font>(first + 4);
  gFaces.push_back({face, first});
  return first;
}

Fl_Font fontOf(const FontChoice& f) {
  std::string face = f.face ? f.face : "";
  int style = (f.bold ? 1 : 0) | (f.italic ? 2 : 0);
  if (face.empty() || face == "MS Sans Serif" || face == "Arial" || face == "MS UI Gothic")
    return static_cast<Fl_Font>(FL_HELVETICA + style);
  if (face == "Courier New") return static_cast<Fl_Font>(FL_COURIER + style);
  if (face == "Times New Roman") return static_cast<Fl_Font>(FL_TIMES + style);
  return static_cast<Fl_Font>(namedFace(face) + style);
}

}  // namespace

NativeWidget* widgetCreate(NativeWindow* win, WidgetKind kind, int32_t x, int32_t y, int32_t width, int32_t height,
                           WidgetEvents* events) {
  auto* n = new NativeWidget;
  n->kind = kind;
  n->events = events;
  switch (kind) {
    case WidgetKind::PushButton: n->widget = new Button<Fl_Button>(n, x, y, width, height); break;
    case WidgetKind::CheckBox: n->widget = new Button<Fl_Check_Button>(n, x, y, width, height); break;
    case WidgetKind::RadioButton: n->widget = new Button<Fl_Round_Button>(n, x, y, width, height); break;
    case WidgetKind::Label: n->widget = new Label(n, x, y, width, height); break;
  }
  n->widget->labelfont(FL_HELVETICA);
  n->widget->labelsize(12);
  win->add(n->widget);
  return n;
}

// The widget goes with the toolkit's next cleanup, as it may be the one
// whose callback is running; its record goes with it and reports nothing
// from now on.
void widgetDestroy(NativeWidget* n) {
  if (!n) return;
  n->events = nullptr;
  Fl_Widget* w = n->widget;
  w->hide();
  if (w->parent()) w->parent()->remove(w);
  Fl::delete_widget(w);
}

void widgetSetText(NativeWidget* n, const char* text, int32_t length) {
  if (n->kind == WidgetKind::Label) {
    n->text.assign(text, length);  // drawn by the label itself: no symbols
  } else {
    n->text = labelText(text, length);
    n->widget->label(n->text.c_str());
  }
  n->widget->redraw();
}

void widgetSetFont(NativeWidget* n, const FontChoice& font) {
  n->widget->labelfont(fontOf(font));
  n->widget->labelsize(font.size > 0 ? font.size : 12);
  n->underline = font.underline;
  n->widget->redraw();
}

void widgetSetBounds(NativeWidget* n, int32_t x, int32_t y, int32_t width, int32_t height) {
  n->widget->resize(x, y, width, height);
  if (n->widget->window()) n->widget->window()->redraw();
}

void widgetSetVisible(NativeWidget* n, bool visible) {
  if (visible) n->widget->show();
  else n->widget->hide();
  if (n->widget->window()) n->widget->window()->redraw();
}

void widgetSetEnabled(NativeWidget* n, bool enabled) {
  if (enabled) n->widget->activate();
  else n->widget->deactivate();
}

void widgetSetChecked(NativeWidget* n, bool checked) {
  if (n->kind == WidgetKind::Label) return;
  static_cast<Fl_Button*>(n->widget)->value(checked ? 1 : 0);
}

bool widgetChecked(const NativeWidget* n) {
  if (n->kind == WidgetKind::Label) return false;
  return static_cast<Fl_Button*>(n->widget)->value() != 0;
}

void widgetSetDefaultLook(NativeWidget* n, bool on) {
  if (n->defaultLook == on) return;
  n->defaultLook = on;
  n->widget->redraw();
}

void widgetSetAlignment(NativeWidget* n, int32_t align) {
  n->align = align;
  n->widget->redraw();
}

void widgetSetTextColor(NativeWidget* n, int32_t rgb) {
  n->textColor = fl_rgb_color(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  n->widget->labelcolor(n->textColor);
  n->widget->redraw();
}

void widgetSetMultiLine(NativeWidget* n, bool on) {
  n->multiLine = on;
  n->widget->redraw();
}

void widgetTakeFocus(NativeWidget* n) { n->widget->take_focus(); }
void clearFocus() { Fl::focus(nullptr); }
void flushDrawing() { Fl::flush(); }
bool widgetHasFocus(const NativeWidget* n) { return Fl::focus() == n->widget; }
void widgetRedraw(NativeWidget* n) { n->widget->redraw(); }

}  // namespace qx::plat
