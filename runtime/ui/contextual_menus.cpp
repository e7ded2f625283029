// Contextual menus: a press of the right button, the Menu key or Shift+F10
// offers the control under the pointer (for the keys, the focused control)
// and then its window a new MenuItem to fill in ConstructContextualMenu.
// Where no menu is shown, the press or key goes on as before (a canvas gets
// its MouseDown, a key its KeyDown).
// The first that returns True with items in it has them shown at the
// point; the chosen item goes to its ContextualMenuAction and, when that
// returns False, to the item's own Action. A right-click on a list box's
// row selects that row first unless it is selected. An edit field or list
// box whose program builds no menu shows its usual one (cut, copy, paste,
// select all; a list box copies its selected rows' text and selects all
// rows).
#include "ui/contextual_menus.h"

#include <string>
#include <vector>

#include "core/events.h"
#include "core/menu_item_class.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "platform/native_clipboard.h"
#include "platform/native_ui.h"
#include "ui/control_class.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_pane.h"
#include "ui/event_boundary.h"
#include "ui/native_text.h"
#include "ui/pane.h"
#include "ui/popup_menus.h"
#include "ui/window_class.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

extern "C" {
void editSelStartSetter(QxObject* o, int32_t, int32_t n);
void editSelLengthSetter(QxObject* o, int32_t, int32_t n);
int32_t listCountGetter(QxObject* o, int32_t);
int32_t listSelCountGetter(QxObject* o, int32_t);
int32_t listGetSelected(QxObject* o, int32_t row);
void listSetSelected(QxObject* o, int32_t row, int32_t v);
void listSelectionSetter(QxObject* o, int32_t, int32_t row);
QxString* RuntimeGetRow(QxObject* o, int32_t row);
}

namespace qx::ui::contextual {
namespace {

// The topmost enabled control shown at the window point, or null.
QxObject* controlAt(QxObject* window, int32_t x, int32_t y) {
  QxObject* found = nullptr;
  forEachEntry(window, [&](QxObject* o) {
    if (isControl(o) && shownAt(*controlFields(o), x, y) && controlFields(o)->pane->enabled()) found = o;
    return true;
  });
  return found;
}

// The program's menu for o, shown at the screen point; whether it built one.
bool offer(QxObject* o, const QxEventDecl* construct, const QxEventDecl* action, int32_t x, int32_t y,
           int32_t screenX, int32_t screenY) {
  QxObject* base = popup::newBase();
  bool built = qx::events::raiseBoolean(o, construct, base, x, y) && qx::menuitem::childrenOf(base);
  if (built) {
    QxObject* chosen = popup::show(base, screenX, screenY);
    if (chosen && !qx::events::raiseBoolean(o, action, chosen))
      qx::events::raiseBoolean(chosen, qx::menuitem::actionEvent());
  }
  qx::objects::release(base);
  return built;
}

platform::MenuEntry entry(const char* text, int32_t command, bool enabled, bool separatorAfter = false) {
  platform::MenuEntry e{};
  e.text = text;
  e.command = command;
  e.enabled = enabled;
  e.separatorAfter = separatorAfter;
  return e;
}

void editMenu(QxObject* o, int32_t screenX, int32_t screenY) {
  edit::MenuAbilities can = edit::menuAbilities(o);
  QxString* text = edit::text(o);
  int32_t length = qx::strings::length(text);
  RuntimeUnlockString(text);
  std::vector<platform::MenuEntry> entries = {entry("Cut", 1, can.cut), entry("Copy", 2, can.copy),
                                              entry("Paste", 3, can.paste, true), entry("Select All", 4, length > 0)};
  switch (platform::popupMenu(entries, screenX, screenY)) {
    case 1: edit::performCommand(o, platform::EditCommand::Cut); break;
    case 2: edit::performCommand(o, platform::EditCommand::Copy); break;
    case 3: edit::performCommand(o, platform::EditCommand::Paste); break;
    case 4:
      editSelStartSetter(o, 0, 0);
      editSelLengthSetter(o, 0, length);
      break;
    default: break;
  }
}

// The selected rows' first cells, a line each, as the clipboard's text.
void copyRows(QxObject* o) {
  std::string text;
  for (int32_t row = 0, n = listCountGetter(o, 0); row < n; row++) {
    if (!listGetSelected(o, row)) continue;
    QxString* cell = RuntimeGetRow(o, row);
    if (!text.empty()) text += '\n';
    text += toNative(cell);
    RuntimeUnlockString(cell);
  }
  platform::clipboard::empty();
  platform::clipboard::put(platform::clipboard::Kind::Text, "", text);
}

void listMenu(QxObject* o, int32_t screenX, int32_t screenY) {
  int32_t rows = listCountGetter(o, 0);
  std::vector<platform::MenuEntry> entries = {
      entry("Copy", 1, listSelCountGetter(o, 0) > 0),
      entry("Select All", 2, rows > 0 && listbox::multipleSelection(o))};
  int32_t chosen = platform::popupMenu(entries, screenX, screenY);
  if (chosen == 1) copyRows(o);
  if (chosen == 2)
    for (int32_t row = 0; row < rows; row++) listSetSelected(o, row, 1);
}

bool isListbox(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, runtime_classes::get(runtime_classes::Id::Listbox));
}

// A right-click on a row that is not selected selects it alone first (a
// Change), so that the menu is about the row under the pointer.
void selectRowUnder(QxObject* list, int32_t y) {
  list::ListPane* p = listbox::paneOf(list);
  int32_t row = p ? p->rowAt(y) : -1;
  if (row >= 0 && !listGetSelected(list, row)) listSelectionSetter(list, 0, row);
}

}  // namespace

bool request(WindowView* v, int32_t x, int32_t y, bool fromKeyboard) {
  QxObject* window = v->window();
  bool shown = false;
  atBoundary(window, [&] {
    QxObject* control = fromKeyboard ? (v->focusPane ? v->focusPane->control() : nullptr) : controlAt(window, x, y);
    if (fromKeyboard) {  // a point inside the focused control, or near the window's corner
      const Rect16& b = control ? controlFields(control)->bounds : Rect16{0, 0, 16, 16};
      x = b.left + 8;
      y = b.top + 8;
    }
    int32_t ox = 0, oy = 0, w = 0, h = 0;
    platform::windowClientGeometry(v->native(), &ox, &oy, &w, &h);
    if (control) {
      qx::objects::retain(control);
      if (!fromKeyboard && isListbox(control)) selectRowUnder(control, y);
      const Rect16& b = controlFields(control)->bounds;
      bool done = offer(control, controlEvent(ControlEvent::ConstructContextualMenu),
                        controlEvent(ControlEvent::ContextualMenuAction), x - b.left, y - b.top, ox + x, oy + y);
      if (!done && edit::isEditField(control) && controlFields(control)->pane) {
        editMenu(control, ox + x, oy + y);
        done = true;
      } else if (!done && isListbox(control) && controlFields(control)->pane) {
        listMenu(control, ox + x, oy + y);
        done = true;
      }
      qx::objects::release(control);
      shown = done;
      if (done || !windowFields(window)->view) return;
    }
    shown = offer(window, windowEvent(WindowEvent::ConstructContextualMenu),
                  windowEvent(WindowEvent::ContextualMenuAction), x, y, ox + x, oy + y);
  });
  return shown;
}

}  // namespace qx::ui::contextual
