// Menu enabling and command dispatch. Handlers may clone or close items
// while these run, so the walks go over a snapshot that holds a reference
// to every item.
#include "ui/menu_commands.h"

#include "core/application_class.h"
#include "core/application_state.h"
#include "core/class_descriptor.h"
#include "core/events.h"
#include "core/menu_item_class.h"
#include "core/strings.h"
#include "ui/event_boundary.h"
#include "ui/mdi_frame.h"
#include "ui/menu_bar.h"
#include "ui/window_activation.h"
#include "ui/window_class.h"
#include "ui/window_view.h"

namespace qx::ui::menus {
namespace {

using namespace qx::menuitem;

PaneEnable gPaneEnable = nullptr;
PaneCommand gPaneCommand = nullptr;

template <typename T>
T& F(QxObject* item, Field f) {
  return qx::objects::field<T>(item, f);
}

// The pane with the keyboard focus, in whichever runtime window.
Pane* focusPane() {
  WindowView* v = WindowView::ofNative(platform::focusWindow());
  return v ? v->focusPane : nullptr;
}

// In MDI mode the active document window, else the window with the bar.
QxObject* frontWindow() {
  WindowView* v = mdi::running() ? activeDocument() : barView();
  return v ? v->window() : nullptr;
}

// The handlers of o's own class named like the item, in order, until one
// returns true. Items of an array get their index as a second argument.
bool offerToHandlers(QxObject* o, QxObject* item) {
  if (!o) return false;
  const QxString* name = F<QxString*>(item, kName);
  int32_t index = F<int32_t>(item, kIndex);
  for (const QxHandlerNode* h = o->cls->handlers; h; h = h->next) {
    if (!qx::strings::keywordEquals(h->name, name)) continue;
    int32_t r = index == kNoIndex ? reinterpret_cast<int32_t (*)(QxObject*)>(h->code)(o)
                                  : reinterpret_cast<int32_t (*)(QxObject*, int32_t)>(h->code)(o, index);
    if (r & 0xFF) return true;
  }
  return false;
}

bool dispatchItem(QxObject* item) {
  if (Pane* p = focusPane(); p && gPaneCommand && gPaneCommand(p, item)) return true;
  if (offerToHandlers(frontWindow(), item)) return true;
  if (offerToHandlers(qx::application::appObject(), item)) return true;
  return qx::events::raiseBoolean(item, actionEvent());
}

// Reports of the bar's native menus: each runs behind the event boundary.
struct BarEvents final : platform::MenuEvents {
  void menuOpening() override {
    atBoundary(frontWindow(), [] { enableMenus(); });
  }
  void menuChosen(int32_t command) override {
    atBoundary(frontWindow(), [command] { dispatchCommand(command); });
  }
};
BarEvents gBarEvents;

}  // namespace

platform::MenuEvents* menuEvents() { return &gBarEvents; }

void setPaneMenuHandlers(PaneEnable enable, PaneCommand command) {
  gPaneEnable = enable;
  gPaneCommand = command;
}

void enableMenus() {
  if (!present()) return;
  std::vector<QxObject*> items = snapshot();
  for (QxObject* item : items) F<uint8_t>(item, kEnabled) = 0;
  for (QxObject* item : items) qx::events::raise(item, enableMenuEvent(), 0);
  if (Pane* p = focusPane(); p && gPaneEnable) gPaneEnable(p);
  if (QxObject* w = frontWindow()) qx::events::raise(w, windowEvent(WindowEvent::EnableMenuItems), 0);
  if (QxObject* app = qx::application::appObject()) qx::events::raise(app, qx::application::event(qx::application::Event::EnableMenuItems), 0);
  releaseAll(items);
  synchronise();
}

bool dispatchCommand(int32_t command) {
  QxObject* item = byCommand(command);
  if (!item) return false;
  qx::objects::retain(item);
  bool handled = dispatchItem(item);
  qx::objects::release(item);
  return handled;
}

bool commandKey(int32_t key, bool shift) {
  if (!present()) return false;
  std::vector<QxObject*> items = snapshot();
  QxObject* match = nullptr;
  for (QxObject* item : items) {
    char c = 0;
    bool withShift = false;
    commandKeyOf(item, &c, &withShift);
    if (c != 0 && c == key && withShift == shift && F<uint8_t>(item, kVisible)) {
      match = item;
      break;
    }
  }
  if (!match) {
    releaseAll(items);
    return false;
  }
  qx::objects::retain(match);
  releaseAll(items);
  enableMenus();
  bool enabled = F<uint8_t>(match, kEnabled) && F<int32_t>(match, kCommandId);
  if (enabled) dispatchItem(match);
  qx::objects::release(match);
  return enabled;
}

}  // namespace qx::ui::menus
