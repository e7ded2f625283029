// Encodes menus and their items: compact integers and counted strings, a
// flag byte and a has-submenu byte per entry, each item's class index and
// array index, and the nested list of a submenu after its item.
#include "compiler/menu_bar.h"

#include "compiler/image_data.h"

namespace qx::lang {

namespace {

void entry(std::vector<uint8_t>& out, const std::string& text, const std::string& name, int32_t index,
           const std::string& key, bool hasSubmenu, int32_t classIndex) {
  appendCompact(out, 0);  // kind: an ordinary menu or item
  appendCounted(out, text);
  appendCounted(out, name);
  appendCompact(out, index);
  appendCounted(out, key);
  appendCounted(out, "");  // balloon help
  appendCounted(out, "");  // disabled balloon help
  out.push_back(0);        // flag byte
  out.push_back(hasSubmenu ? 1 : 0);
  appendCompact(out, classIndex);
}

// An item list; a submenu's list follows its item's entry.
void itemList(std::vector<uint8_t>& out, const std::vector<MenuItemDecl>& items) {
  appendCompact(out, static_cast<int32_t>(items.size()));
  for (const MenuItemDecl& it : items) {
    entry(out, it.text, it.name, it.index, it.key, it.hasSubmenu, it.cls ? it.cls->index : 0);
    if (it.hasSubmenu) itemList(out, it.items);
  }
}

}  // namespace

std::vector<uint8_t> encodeMenuBar(const Program& prog) {
  std::vector<uint8_t> out;
  appendCompact(out, static_cast<int32_t>(prog.menus.size()));
  for (const MenuDecl& m : prog.menus) {
    int32_t menuClass = m.items.empty() || !m.items[0].cls ? 0 : m.items[0].cls->index;
    entry(out, m.text, m.name, INT32_MIN, "", false, menuClass);
    itemList(out, m.items);
  }
  return out;
}

}  // namespace qx::lang
