// Tab strips: a row of tabs over a framed page area. The pages are empty
// groups of the toolkit: the controls on a page are the window's own
// widgets, which the runtime shows and hides; the strip only draws and
// reports the user's choice of another tab as a change.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Tabs.H>

#include <string>
#include <vector>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

struct TabStrip : Fl_Tabs {
  NativeWidget* owner;
  std::vector<std::string> labels;  // the toolkit keeps only the pointers
  int current = -1;

  TabStrip(NativeWidget* n, int x, int y, int w, int h) : Fl_Tabs(x, y, w, h), owner(n) {
    end();  // no widget made later goes into the strip
    callback(chosen, n);
    when(FL_WHEN_CHANGED);
    selection_color(FL_BACKGROUND_COLOR);
  }
  ~TabStrip() override { delete owner; }

  int tabHeight() const { return labelsize() + 12; }

  void setTabs(const std::vector<std::string>& texts) {
    clear();
    labels.clear();
    for (const std::string& t : texts) labels.push_back(labelText(t.data(), static_cast<int32_t>(t.size())));
    begin();
    for (const std::string& l : labels) {
      auto* page = new Fl_Group(x(), y() + tabHeight(), w(), h() - tabHeight(), l.c_str());
      page->labelfont(labelfont());
      page->labelsize(labelsize());
      page->box(FL_NO_BOX);
      page->end();
    }
    end();
    select(current < 0 && !labels.empty() ? 0 : current);
  }
  void select(int tab) {
    current = tab >= 0 && tab < children() ? tab : -1;
    if (current >= 0) Fl_Tabs::value(child(current));
    redraw();
  }
  void resize(int X, int Y, int W, int H) override {
    Fl_Widget::resize(X, Y, W, H);
    for (int i = 0; i < children(); i++) child(i)->resize(X, Y + tabHeight(), W, H - tabHeight());
  }

  static void chosen(Fl_Widget* w, void*) {
    auto* s = static_cast<TabStrip*>(w);
    int v = s->find(s->value());
    if (v >= s->children() || v == s->current) return;
    s->current = v;
    if (s->owner->events) s->owner->events->changed();
  }
};

TabStrip* strip(NativeWidget* n) { return n->kind == WidgetKind::TabStrip ? static_cast<TabStrip*>(n->widget) : nullptr; }

}  // namespace

Fl_Widget* makeTabStrip(NativeWidget* n, int x, int y, int w, int h) { return new TabStrip(n, x, y, w, h); }

void tabStripSetFont(NativeWidget* n, Fl_Font font, int size) {
  TabStrip* s = strip(n);
  if (!s) return;
  for (int i = 0; i < s->children(); i++) {
    s->child(i)->labelfont(font);
    s->child(i)->labelsize(size);
  }
  s->resize(s->x(), s->y(), s->w(), s->h());
  s->redraw();
}

void widgetSetTabs(NativeWidget* n, const std::vector<std::string>& tabs) {
  if (TabStrip* s = strip(n)) s->setTabs(tabs);
}

int32_t widgetTabCount(const NativeWidget* n) {
  TabStrip* s = strip(const_cast<NativeWidget*>(n));
  return s ? s->children() : 0;
}

int32_t widgetTabCurrent(const NativeWidget* n) {
  TabStrip* s = strip(const_cast<NativeWidget*>(n));
  return s ? s->current : -1;
}

void widgetSetTabCurrent(NativeWidget* n, int32_t tab) {
  if (TabStrip* s = strip(n)) s->select(tab);
}

}  // namespace qx::platform
