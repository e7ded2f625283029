// Choice widgets: a drop-down list of text rows with one current row (or
// none). The rows are kept here as plain text; the toolkit's menu array is
// rebuilt from them when they changed, but never while the list is open, so
// the open list keeps the texts it shows. A choice made by the user is
// reported as a change; rows and the current row set through this interface
// report nothing.
#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>

#include <string>
#include <vector>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

// A row's text as a menu label: '@' and '&' doubled, so that neither draws
// a symbol nor marks a shortcut.
std::string rowLabel(const char* text, int32_t length) {
  std::string s;
  s.reserve(length);
  for (int32_t i = 0; i < length; i++) {
    char c = text[i];
    if (c == '\0') break;  // the toolkit's labels end at NUL
    if (c == '@' || c == '&') s += c;
    s += c;
  }
  return s;
}

struct Choice : Fl_Choice {
  NativeWidget* owner;
  std::vector<std::string> rows;   // labels as set
  std::vector<std::string> shown;  // labels behind the menu array
  std::vector<Fl_Menu_Item> items;
  int current = -1;
  bool stale = true, open = false;

  Choice(NativeWidget* n, int x, int y, int w, int h) : Fl_Choice(x, y, w, h), owner(n) {
    callback(chosen, n);
    when(FL_WHEN_CHANGED);
    down_box(FL_BORDER_BOX);
    rebuild();
  }
  ~Choice() override { delete owner; }

  void rebuild() {
    if (open) return;
    shown = rows;
    items.assign(shown.size() + 1, Fl_Menu_Item{});
    for (size_t i = 0; i < shown.size(); i++) {
      items[i].text = shown[i].c_str();
      items[i].labelsize_ = textsize();
      items[i].labelfont_ = textfont();
    }
    menu(items.data());
    Fl_Choice::value(current);
    stale = false;
  }
  void changedRows() {
    stale = true;
    redraw();
  }

  void draw() override {
    if (stale) rebuild();
    Fl_Choice::draw();
  }
  int handle(int e) override {
    if (stale) rebuild();
    if (e == FL_FOCUS || e == FL_UNFOCUS) {
      int r = Fl_Choice::handle(e);
      if (owner->events) {
        if (e == FL_FOCUS && r) owner->events->focusTaken();
        if (e == FL_UNFOCUS) owner->events->focusLost();
      }
      return r;
    }
    bool opens = e == FL_PUSH || e == FL_KEYBOARD || e == FL_SHORTCUT;
    if (opens) open = true;
    int r = Fl_Choice::handle(e);
    if (opens) {
      open = false;
      if (stale) rebuild();
    }
    return r;
  }

  static void chosen(Fl_Widget* w, void*) {
    auto* c = static_cast<Choice*>(w);
    int v = c->value();
    if (v < 0 || v >= static_cast<int>(c->shown.size()) || v == c->current) return;
    c->current = v;
    if (c->owner->events) c->owner->events->changed();
  }
};

Choice* choice(NativeWidget* n) { return n->kind == WidgetKind::Choice ? static_cast<Choice*>(n->widget) : nullptr; }
const Choice* choice(const NativeWidget* n) {
  return n->kind == WidgetKind::Choice ? static_cast<const Choice*>(n->widget) : nullptr;
}

}  // namespace

Fl_Widget* makeChoice(NativeWidget* n, int x, int y, int w, int h) { return new Choice(n, x, y, w, h); }

void choiceSetFont(NativeWidget* n, Fl_Font font, int size) {
  if (Choice* c = choice(n)) {
    c->textfont(font);
    c->textsize(size);
    c->changedRows();
  }
}

int32_t widgetChoiceCount(const NativeWidget* n) {
  const Choice* c = choice(n);
  return c ? static_cast<int32_t>(c->rows.size()) : 0;
}

void widgetChoiceInsert(NativeWidget* n, int32_t row, const char* text, int32_t length) {
  Choice* c = choice(n);
  if (!c || row < 0 || row > static_cast<int32_t>(c->rows.size())) return;
  c->rows.insert(c->rows.begin() + row, rowLabel(text, length));
  if (c->current >= row) c->current++;
  c->changedRows();
}

void widgetChoiceSetRow(NativeWidget* n, int32_t row, const char* text, int32_t length) {
  Choice* c = choice(n);
  if (!c || row < 0 || row >= static_cast<int32_t>(c->rows.size())) return;
  c->rows[row] = rowLabel(text, length);
  c->changedRows();
}

void widgetChoiceRemove(NativeWidget* n, int32_t row) {
  Choice* c = choice(n);
  if (!c || row < 0 || row >= static_cast<int32_t>(c->rows.size())) return;
  c->rows.erase(c->rows.begin() + row);
  if (c->current == row) c->current = -1;
  else if (c->current > row) c->current--;
  c->changedRows();
}

void widgetChoiceClear(NativeWidget* n) {
  if (Choice* c = choice(n)) {
    c->rows.clear();
    c->current = -1;
    c->changedRows();
  }
}

int32_t widgetChoiceCurrent(const NativeWidget* n) {
  const Choice* c = choice(n);
  return c ? c->current : -1;
}

void widgetSetChoiceCurrent(NativeWidget* n, int32_t row) {
  Choice* c = choice(n);
  if (!c) return;
  c->current = row >= 0 && row < static_cast<int32_t>(c->rows.size()) ? row : -1;
  c->changedRows();
}

}  // namespace qx::platform
