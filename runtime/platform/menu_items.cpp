// Menu item arrays of the toolkit from the runtime's menu entries.
#include "platform/menu_items.h"

#include <cstdint>

namespace qx::platform {

// Every '@' is doubled: "a@b" becomes "a@@b". A deque keeps the addresses of earlier strings valid
// as labels are added, so pointers handed out before stay good.
const char* keepLabel(ItemArray& a, const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c == '@') s += '@';
    s += c;
  }
  a.labels.push_back(std::move(s));
  return a.labels.back().c_str();
}

Fl_Menu_Item itemOf(const char* label, int flags, Fl_Callback* cb, void* data, int shortcut) {
  // Zero-initialised first, so every field not set below is zero.
  Fl_Menu_Item m{};
  m.shortcut_ = shortcut;
  m.text = label;
  m.flags = flags;
  m.callback_ = cb;
  m.user_data_ = data;
  m.labeltype_ = FL_NORMAL_LABEL;
  return m;
}

void addEntries(ItemArray& a, const std::vector<MenuEntry>& entries, Fl_Callback* chosen) {
  for (const MenuEntry& e : entries) {
    // A zero shortcut means no key. Otherwise it is Ctrl (plus Shift if asked) with the key OR
    // 0x20, which lowercases an ASCII letter: 'S' (0x53) becomes 's' (0x73).
    int key = e.shortcut ? FL_CTRL | (e.shortcutShift ? FL_SHIFT : 0) | (e.shortcut | 0x20) : 0;
    int flags = (e.enabled ? 0 : FL_MENU_INACTIVE) | (e.separatorAfter ? FL_MENU_DIVIDER : 0) |
                (e.checked ? FL_MENU_TOGGLE | FL_MENU_VALUE : 0);
    if (!e.submenu.empty()) {
      a.items.push_back(itemOf(keepLabel(a, e.text), flags | FL_SUBMENU, nullptr, nullptr));
      addEntries(a, e.submenu, chosen);
      // The toolkit ends a submenu at this all-zero item.
      a.items.push_back(Fl_Menu_Item{});
      continue;
    }
    // The command rides in the user data as a pointer-sized integer; the callback converts it
    // back.
    a.items.push_back(itemOf(keepLabel(a, e.text), flags, chosen,
                             reinterpret_cast<void*>(static_cast<intptr_t>(e.command)), key));
  }
}

}  // namespace qx::platform
