// The toolkit's menu item arrays made from the runtime's menu entries, for
// the menu bars and the pop-up menus. The command of an entry travels in
// its item's user data.
#pragma once
#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <string>
#include <vector>

#include "platform/native_ui.h"

namespace qx::platform {

struct ItemArray {
  std::deque<std::string> labels;  // stable addresses for the items' labels
  std::vector<Fl_Menu_Item> items;
};

// The label kept in the array, '@' doubled so that it is never a symbol.
const char* keepLabel(ItemArray& a, const std::string& text);
Fl_Menu_Item itemOf(const char* label, int flags, Fl_Callback* cb, void* data, int shortcut = 0);
// The entries (and their submenus, each closed by an empty item) at the
// end of the array; chosen items call chosen(widget, command).
void addEntries(ItemArray& a, const std::vector<MenuEntry>& entries, Fl_Callback* chosen);

}  // namespace qx::platform
