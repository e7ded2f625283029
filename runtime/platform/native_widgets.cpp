// The child widgets of controls: making one of each kind, and what every
// kind shares (text, font, bounds, visibility, enabling, focus, redrawing).
#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fltk_classes.h"

namespace qx::platform {

namespace {

// One face registered with the toolkit: first is its plain font number, and its bold, italic and
// bold-italic forms follow at first + 1 to first + 3.
struct FaceSlot {
  std::string name;
  Fl_Font first;
};
// Gains one slot for each new face name and never shrinks; gNextFree advances by 4 each time, so
// the four-number blocks never overlap.
std::vector<FaceSlot> gFaces;
Fl_Font gNextFree = FL_FREE_FONT;

// Named faces go to fontconfig in four styles: plain, bold, italic, both.
Fl_Font namedFace(const std::string& face) {
  // A face seen before reuses its block, so each name is registered only once.
  for (const FaceSlot& f : gFaces)
    if (f.name == face) return f.first;
  // These are the toolkit's font-name prefixes in the order of toolkitFont's style bits (1 bold, 2
  // italic), so namedFace(face) + style picks the matching form.
  static const char kStyle[] = " BIP";
  Fl_Font first = gNextFree;
  for (int i = 0; i < 4; i++) {
    std::string xft = kStyle[i] + face;
    // The name is copied with strdup because xft ends with this iteration; the copies are never
    // freed.
    Fl::set_font(static_cast<Fl_Font>(first + i), strdup(xft.c_str()));
  }
  gNextFree = static_cast<Fl_Font>(first + 4);
  gFaces.push_back({face, first});
  return first;
}

}  // namespace

Fl_Font toolkitFont(const FontChoice& f) {
  std::string face = f.face ? f.face : "";
  // Gives 0 to 3; for bold italic it is 3, so FL_HELVETICA + 3 or first + 3 is the bold-italic
  // form. The toolkit's built-in families keep the same order after their base.
  int style = (f.bold ? 1 : 0) | (f.italic ? 2 : 0);
  // These face names map to the toolkit's built-in families; any other non-empty name becomes a
  // named face.
  if (face.empty() || face == "MS Sans Serif" || face == "Arial" || face == "MS UI Gothic")
    return static_cast<Fl_Font>(FL_HELVETICA + style);
  if (face == "Courier New") return static_cast<Fl_Font>(FL_COURIER + style);
  if (face == "Times New Roman") return static_cast<Fl_Font>(FL_TIMES + style);
  return static_cast<Fl_Font>(namedFace(face) + style);
}

NativeWidget* widgetCreate(NativeWindow* win, WidgetKind kind, int32_t x, int32_t y, int32_t width, int32_t height,
                           WidgetEvents* events) {
  // The switch covers every WidgetKind, so n->widget is set before it is used below.
  auto* n = new NativeWidget;
  n->kind = kind;
  n->events = events;
  switch (kind) {
    case WidgetKind::PushButton:
    case WidgetKind::CheckBox:
    case WidgetKind::RadioButton: n->widget = makeButton(n, x, y, width, height); break;
    case WidgetKind::Label: n->widget = makeLabel(n, x, y, width, height); break;
    case WidgetKind::SelfDrawn: n->widget = makeSelfDrawn(n, x, y, width, height); break;
    case WidgetKind::TextField: n->widget = makeTextField(n, x, y, width, height); break;
    case WidgetKind::TextArea: n->widget = makeTextArea(n, x, y, width, height); break;
    case WidgetKind::ScrollBar: n->widget = makeScrollBar(n, x, y, width, height); break;
    case WidgetKind::Slider: n->widget = makeSlider(n, x, y, width, height); break;
    case WidgetKind::Choice: n->widget = makeChoice(n, x, y, width, height); break;
    case WidgetKind::Progress: n->widget = makeProgress(n, x, y, width, height); break;
    case WidgetKind::TabStrip: n->widget = makeTabStrip(n, x, y, width, height); break;
    case WidgetKind::GroupFrame: n->widget = makeGroupFrame(n, x, y, width, height); break;
  }
  // Every widget starts with a 12-pixel Helvetica label; widgetSetFont changes it later.
  n->widget->labelfont(FL_HELVETICA);
  n->widget->labelsize(12);
  // Adds the widget to the window as a child, so it draws and receives events inside that window.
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
  // The widget is taken out of its parent at once, so it is no longer drawn or routed events;
  // Fl::delete_widget frees it later.
  if (w->parent()) w->parent()->remove(w);
  Fl::delete_widget(w);
}

namespace {
// Kinds that draw their text themselves, with no symbols: kept as given.
bool drawsOwnText(const NativeWidget* n) {
  return n->kind == WidgetKind::Label || n->kind == WidgetKind::SelfDrawn || n->kind == WidgetKind::GroupFrame;
}

// Static texts and group frames have no background of their own: they are
// redrawn with the window area beneath them, or what they showed before
// (a longer text, another alignment) would stay on screen.
void redrawWidget(NativeWidget* n) {
  Fl_Widget* w = n->widget;
  bool transparent = n->kind == WidgetKind::Label || n->kind == WidgetKind::GroupFrame;
  // Damaging this area of the window makes the window's own draw repaint its background and call
  // paint there, clearing what the widget showed before.
  if (Fl_Window* win = w->window(); transparent && win) win->damage(FL_DAMAGE_ALL, w->x(), w->y(), w->w(), w->h());
  else w->redraw();
}
}  // namespace

void widgetSetText(NativeWidget* n, const char* text, int32_t length) {
  // Kinds with an editing object keep their text there, and this function redraws nothing for
  // them.
  if (n->editing) return n->editing->setText(text, length);
  if (drawsOwnText(n)) {
    n->text.assign(text, length);  // drawn by the label itself: no symbols
  } else {
    // labelText doubles each '@', so the toolkit shows it literally instead of as a symbol: "a@b"
    // is stored as "a@@b".
    n->text = labelText(text, length);
    n->widget->label(n->text.c_str());
  }
  redrawWidget(n);
}

std::string widgetText(const NativeWidget* n) {
  if (n->editing) return n->editing->text();
  if (drawsOwnText(n)) return n->text;
  std::string s;  // captions: '@' back to one
  for (size_t i = 0; i < n->text.size(); i++) {
    // Undoes labelText: a stored "a@@b" gives back "a@b", and a lone '@' is kept.
    if (n->text[i] == '@' && i + 1 < n->text.size() && n->text[i + 1] == '@') i++;
    s += n->text[i];
  }
  return s;
}

void widgetSetFont(NativeWidget* n, const FontChoice& font) {
  n->widget->labelfont(toolkitFont(font));
  // A size of 0 or less falls back to 12, the same default the other calls use.
  n->widget->labelsize(font.size > 0 ? font.size : 12);
  if (n->editing) n->editing->setFont(toolkitFont(font), font.size > 0 ? font.size : 12, font);
  // These two calls run whatever the widget's kind.
  choiceSetFont(n, toolkitFont(font), font.size > 0 ? font.size : 12);
  tabStripSetFont(n, toolkitFont(font), font.size > 0 ? font.size : 12);
  // The toolkit font number holds only bold and italic, so underlining is kept on the record.
  n->underline = font.underline;
  redrawWidget(n);
}

void widgetSetBounds(NativeWidget* n, int32_t x, int32_t y, int32_t width, int32_t height) {
  n->widget->resize(x, y, width, height);
  // The whole window is redrawn so that the area the widget left is painted again.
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

namespace {
bool isButton(const NativeWidget* n) {
  return n->kind == WidgetKind::PushButton || n->kind == WidgetKind::CheckBox || n->kind == WidgetKind::RadioButton;
}
}  // namespace

void widgetSetChecked(NativeWidget* n, bool checked) {
  // Only the three button kinds are Fl_Button, so the cast is reached only for them; other kinds
  // ignore the call, and widgetChecked reports false for them.
  if (!isButton(n)) return;
  static_cast<Fl_Button*>(n->widget)->value(checked ? 1 : 0);
}

bool widgetChecked(const NativeWidget* n) {
  if (!isButton(n)) return false;
  return static_cast<Fl_Button*>(n->widget)->value() != 0;
}

void widgetSetDefaultLook(NativeWidget* n, bool on) {
  // An unchanged setting causes no redraw.
  if (n->defaultLook == on) return;
  n->defaultLook = on;
  redrawWidget(n);
}

void widgetSetAlignment(NativeWidget* n, int32_t align) {
  n->align = align;
  redrawWidget(n);
}

void widgetSetTextColor(NativeWidget* n, int32_t rgb) {
  // Shifts bind tighter than &, so for 0x336699 the channels are 0x33, 0x66 and 0x99.
  n->textColor = fl_rgb_color(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  n->widget->labelcolor(n->textColor);
  redrawWidget(n);
}

void widgetSetMultiLine(NativeWidget* n, bool on) {
  n->multiLine = on;
  if (n->editing) n->editing->setMultiLine(on);
  redrawWidget(n);
}

void widgetTakeFocus(NativeWidget* n) { n->widget->take_focus(); }
void clearFocus() { Fl::focus(nullptr); }
void flushDrawing() { Fl::flush(); }
bool widgetHasFocus(const NativeWidget* n) { return Fl::focus() == n->widget; }
void widgetRedraw(NativeWidget* n) { redrawWidget(n); }
void widgetRedrawArea(NativeWidget* n, int32_t x, int32_t y, int32_t width, int32_t height) {
  // The area is damaged on the window, so the window's background and paint are redrawn beneath
  // the widget as well.
  if (Fl_Window* w = n->widget->window()) w->damage(FL_DAMAGE_ALL, x, y, width, height);
}

void* widgetToolkitObject(const NativeWidget* n) { return n->widget; }

void widgetSetFocusable(NativeWidget* n, bool on) {
  n->focusable = on;
  // Only SelfDrawn widgets get the toolkit's focus behaviour; other kinds only store the flag.
  if (n->kind == WidgetKind::SelfDrawn) n->widget->visible_focus(on ? 1 : 0);
}

}  // namespace qx::platform
