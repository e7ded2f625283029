// Menu bars: a top-level frame holding the bar with the window's client
// area as a subwindow below it, so that the client keeps its own
// coordinates. The toolkit's menu items are rebuilt from the runtime's
// description whenever it changes; the previous array is kept one round,
// since the toolkit may still look at the item it just reported.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fltk_classes.h"
#include "platform/menu_items.h"

namespace qx::platform {

namespace {

constexpr int kBarHeight = 25;

// Clicks open the menus after the runtime has set them; key shortcuts are
// the runtime's (it sees every key first), so the bar takes only Alt with a
// mnemonic. A menu worked by the keyboard leaves no widget with the focus
// when its item is reported, so the widget that had it at the opening gets
// it back first: the focused control takes its part in the command.
struct MenuBarWidget : Fl_Menu_Bar {
  MenuEvents* events = nullptr;
  Fl_Widget_Tracker* focusAtOpening = nullptr;
  MenuBarWidget(int x, int y, int w, int h) : Fl_Menu_Bar(x, y, w, h) {}
  int handle(int e) override {
    if (e == FL_SHORTCUT && !Fl::event_state(FL_ALT)) return 0;
    if (!(e == FL_PUSH || e == FL_SHORTCUT) || !events) return Fl_Menu_Bar::handle(e);
    events->menuOpening();
    Fl_Widget_Tracker focus(Fl::focus());
    focusAtOpening = &focus;
    int r = Fl_Menu_Bar::handle(e);
    focusAtOpening = nullptr;
    return r;
  }
  void restoreFocus() {
    if (focusAtOpening && focusAtOpening->widget() && !Fl::focus()) Fl::focus(focusAtOpening->widget());
  }
};

}  // namespace

struct MenuFrame : Fl_Double_Window {
  NativeWindow* client;
  MenuBarWidget* bar;
  ItemArray arrays[2];
  int current = 0;

  MenuFrame(NativeWindow* c)
      : Fl_Double_Window(c->x(), c->y() - kBarHeight, c->w(), c->h() + kBarHeight), client(c) {
    end();
    user_data(this);
    bar = new MenuBarWidget(0, 0, c->w(), kBarHeight);
    bar->box(FL_THIN_UP_BOX);
    add(bar);
    c->frame = this;  // from now on the frame reports the geometry
    if (c->parent()) c->parent()->remove(c);
    add(c);
    c->position(0, kBarHeight);
    c->clear_border();
    resizable(c);
    size_range(c->minW, c->minH + kBarHeight, c->maxW, c->maxH ? c->maxH + kBarHeight : 0);
    callback(closeRequested);
  }

  static void closeRequested(Fl_Widget* w, void*) {
    if (Fl::event() != FL_CLOSE) return;
    NativeWindow* c = static_cast<MenuFrame*>(w)->client;
    if (!c->closeBox) return;
    if (c->events) c->events->closeRequest();
  }

  void resize(int x, int y, int w, int h) override {
    bool changed = x != this->x() || y != this->y() || w != this->w() || h != this->h();
    Fl_Double_Window::resize(x, y, w, h);
    if (changed && !client->settingBounds && client->events)
      client->events->geometryChanged(x, y + kBarHeight, w, h - kBarHeight);
  }
};

void windowAttachMenuBar(NativeWindow* w, MenuEvents* events) {
  if (w->frame) return;
  auto* f = new MenuFrame(w);
  f->bar->events = events;
  f->label(w->title.c_str());
}

int32_t menuBarHeight() { return kBarHeight; }

NativeWindow* frameClient(Fl_Window* w) {
  return w && w->user_data() == w && w->as_window() ? static_cast<MenuFrame*>(w)->client : nullptr;
}

namespace {

// The command travels in the item's user data; the events come from the bar.
void itemChosen(Fl_Widget* bar, void* command) {
  auto* b = static_cast<MenuBarWidget*>(bar);
  b->restoreFocus();
  MenuEvents* e = b->events;
  if (e) e->menuChosen(static_cast<int32_t>(reinterpret_cast<intptr_t>(command)));
}

}  // namespace

void windowSetMenus(NativeWindow* w, const std::vector<MenuDescription>& menus) {
  MenuFrame* f = w->frame;
  if (!f) return;
  f->current ^= 1;
  ItemArray& a = f->arrays[f->current];
  a.labels.clear();
  a.items.clear();
  for (const MenuDescription& m : menus) {
    a.items.push_back(itemOf(keepLabel(a, m.title), FL_SUBMENU, nullptr, nullptr));
    addEntries(a, m.entries, itemChosen);
    a.items.push_back(Fl_Menu_Item{});
  }
  a.items.push_back(Fl_Menu_Item{});
  f->bar->menu(a.items.data());
  f->bar->redraw();
}

}  // namespace qx::platform
