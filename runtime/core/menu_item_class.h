// MenuItem and QuitMenuItem: the menu item object's fields, the events of
// menu items, and QuitMenuItem's own handling of them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/class_descriptor.h"

namespace qx::menuitem {

// Field positions of a MenuItem object (header included).
enum Field : int32_t {
  kName = 16,
  kText = 20,
  kBalloonHelp = 24,
  kDisabledBalloonHelp = 28,
  kIndex = 32,
  kTag = 36,
  kOwnerMenu = 40,
  kPosition = 44,
  kCommandKey = 48,
  kEnabled = 52,
  kEnabledAsShown = 53,
  kChecked = 54,
  kCheckedAsShown = 55,
  kVisible = 56,
  kInserted = 57,
  kCommandId = 60,
  kChildren = 64,  // the items Append gave it: a std::vector<QxObject*>*, null for none
};

// The items appended to an item (each holding one reference), or null.
std::vector<QxObject*>* childrenOf(QxObject* item);
// Appends child (taking a reference) to item's own items.
void appendChild(QxObject* item, QxObject* child);

// MenuItem's events "Action" (Boolean) and "EnableMenu".
const QxEventDecl* actionEvent();
const QxEventDecl* enableMenuEvent();
// QuitMenuItem's own "Action" (Boolean), declared anew.
const QxEventDecl* quitActionEvent();

}  // namespace qx::menuitem
