// The Edit menu served by the edit field that has the focus: it enables
// "EditCut", "EditCopy", "EditPaste" and "EditClear" as its selection, its
// flags and the clipboard allow, and performs them when they are chosen.
#include "core/events.h"
#include "core/menu_item_class.h"
#include "core/strings.h"
#include "ui/controls/edit_field.h"
#include "ui/menu_bar.h"
#include "ui/menu_commands.h"
#include "ui/pane.h"

namespace qx::ui::edit {
namespace {

struct EditItem {
  const char* name;
  platform::EditCommand command;
  bool MenuAbilities::*allowed;
};

constexpr EditItem kItems[] = {
    {"EditCut", platform::EditCommand::Cut, &MenuAbilities::cut},
    {"EditCopy", platform::EditCommand::Copy, &MenuAbilities::copy},
    {"EditPaste", platform::EditCommand::Paste, &MenuAbilities::paste},
    {"EditClear", platform::EditCommand::Clear, &MenuAbilities::clear},
};

QxObject* itemNamed(const char* name) {
  QxString* s = qx::strings::fromCString(name);
  QxObject* item = menus::find(s, menus::kNoIndex);
  RuntimeUnlockString(s);
  return item;
}

// The focused field enables what it can do, then its own EnableMenuItems
// handler may enable more.
void enableFor(Pane* focus) {
  QxObject* o = focus->control();
  if (!isEditField(o)) return;
  MenuAbilities can = menuAbilities(o);
  for (const EditItem& e : kItems)
    if (QxObject* item = itemNamed(e.name); item && can.*e.allowed)
      qx::objects::field<uint8_t>(item, qx::menuitem::kEnabled) = 1;
  qx::events::raise(o, enableMenuItemsEvent(), 0);
}

bool commandFor(Pane* focus, QxObject* item) {
  QxObject* o = focus->control();
  if (!isEditField(o) || qx::objects::field<int32_t>(item, qx::menuitem::kIndex) != menus::kNoIndex) return false;
  const QxString* name = qx::objects::field<QxString*>(item, qx::menuitem::kName);
  for (const EditItem& e : kItems)
    if (qx::strings::keywordEqualsC(name, e.name)) {
      if (!(menuAbilities(o).*e.allowed)) return false;
      performCommand(o, e.command);
      return true;
    }
  return false;
}

}  // namespace

void serveMenus() { menus::setPaneMenuHandlers(enableFor, commandFor); }

}  // namespace qx::ui::edit
