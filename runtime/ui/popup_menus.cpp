// MenuItem's own items and their pop-up menus: Append, Count, Item, PopUp
// (at the mouse) and PopUpAt (at a point of the screen). An item appended
// to itself or to one of its own items would make a menu without end and
// is refused. Invisible items are left out of the menu; disabled ones show
// greyed; a chosen item raises no event here: PopUp returns it.
#include "ui/popup_menus.h"

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/menu_item_class.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "platform/desktop.h"
#include "platform/native_ui.h"
#include "ui/native_text.h"

namespace qx::ui::popup {
namespace {

using qx::menuitem::childrenOf;

template <typename T>
T& F(QxObject* o, int32_t pos) {
  return qx::objects::field<T>(o, pos);
}

bool contains(QxObject* item, QxObject* wanted) {
  if (item == wanted) return true;
  if (std::vector<QxObject*>* children = childrenOf(item))
    for (QxObject* c : *children)
      if (contains(c, wanted)) return true;
  return false;
}

// The entries of item's own items; items[k] is the item of command k + 1.
void addEntries(QxObject* item, std::vector<platform::MenuEntry>& out, std::vector<QxObject*>& items) {
  std::vector<QxObject*>* children = childrenOf(item);
  if (!children) return;
  for (QxObject* c : *children) {
    if (!F<uint8_t>(c, qx::menuitem::kVisible)) continue;
    std::string text = toNative(F<QxString*>(c, qx::menuitem::kText));
    if (text == "-") {
      if (!out.empty()) out.back().separatorAfter = true;
      continue;
    }
    platform::MenuEntry e{};
    e.text = text;
    e.enabled = F<uint8_t>(c, qx::menuitem::kEnabled) != 0;
    e.checked = F<uint8_t>(c, qx::menuitem::kChecked) != 0;
    addEntries(c, e.submenu, items);
    if (e.submenu.empty()) {
      items.push_back(c);
      e.command = int32_t(items.size());
    }
    out.push_back(std::move(e));
  }
}

}  // namespace

QxObject* show(QxObject* base, int32_t x, int32_t y) {
  std::vector<platform::MenuEntry> entries;
  std::vector<QxObject*> items;
  addEntries(base, entries, items);
  int32_t chosen = platform::popupMenu(entries, x, y);
  return chosen >= 1 && size_t(chosen) <= items.size() ? items[size_t(chosen) - 1] : nullptr;
}

QxObject* newBase() {
  return qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::MenuItem));
}

}  // namespace qx::ui::popup

extern "C" {

// A Nil item raises NilObjectException; an item that already holds this
// one among its own items raises RuntimeException.
void menuItemAppend(QxObject* item, QxObject* child) {
  if (!item || !child) qx::exceptions::raiseNew("NilObjectException");
  if (qx::ui::popup::contains(child, item))
    qx::exceptions::raiseNewWithMessage("RuntimeException",
                                        "A menu item cannot be appended to itself or to one of its own items.");
  qx::menuitem::appendChild(item, child);
}

int32_t menuItemCountGetter(QxObject* item, int32_t) {
  std::vector<QxObject*>* children = qx::menuitem::childrenOf(item);
  return children ? int32_t(children->size()) : 0;
}

// Item(i), i from 0 to Count - 1; others raise OutOfBoundsException.
QxObject* menuItemChild(QxObject* item, int32_t index) {
  std::vector<QxObject*>* children = qx::menuitem::childrenOf(item);
  if (!children || index < 0 || size_t(index) >= children->size()) qx::exceptions::raiseNew("OutOfBoundsException");
  QxObject* c = (*children)[size_t(index)];
  qx::objects::retain(c);
  return c;
}

QxObject* menuItemPopUpAt(QxObject* item, int32_t x, int32_t y) {
  if (!item) qx::exceptions::raiseNew("NilObjectException");
  QxObject* chosen = qx::ui::popup::show(item, x, y);
  qx::objects::retain(chosen);
  return chosen;
}

QxObject* menuItemPopUp(QxObject* item) {
  int32_t x = 0, y = 0;
  qx::platform::pointerPosition(&x, &y);
  return menuItemPopUpAt(item, x, y);
}

}  // extern "C"
