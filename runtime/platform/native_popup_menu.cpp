// Pop-up menus: the entries at a point of the screen, worked by the mouse
// or the keyboard (arrows, Return, Escape) in the toolkit's own loop until
// the user chooses an entry or dismisses the menu.
#include <FL/Fl.H>

#include <cstdint>

#include "platform/menu_items.h"
#include "platform/native_ui.h"

namespace qx::platform {

int32_t popupMenu(const std::vector<MenuEntry>& entries, int32_t x, int32_t y) {
  if (entries.empty() || !displayOpen()) return 0;
  ItemArray a;
  addEntries(a, entries, nullptr);
  a.items.push_back(Fl_Menu_Item{});
  // The toolkit places the menu relative to the window of the last event.
  int dx = Fl::event_x_root() - Fl::event_x(), dy = Fl::event_y_root() - Fl::event_y();
  const Fl_Menu_Item* chosen = a.items[0].popup(x - dx, y - dy);
  return chosen ? static_cast<int32_t>(reinterpret_cast<intptr_t>(chosen->user_data())) : 0;
}

}  // namespace qx::platform
