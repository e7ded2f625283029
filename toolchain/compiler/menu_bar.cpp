// Encodes menus and their items: compact integers and counted strings, a
// flag byte and a has-submenu byte per entry, and each item's class index.
#include "compiler/menu_bar.h"

#include "compiler/image_data.h"

namespace qx::lang {

namespace {

void entry(std::vector<uint8_t>& out, const std::string& text, const std::string& name, const std::string& key,
           int32_t classIndex) {
  appendCompact(out, 0);  // kind: an ordinary menu or item
  appendCounted(out, text);
  appendCounted(out, name);
  appendCompact(out, INT32_MIN);  // no index
  appendCounted(out, key);
  appendCounted(out, "");  // balloon help
  appendCounted(out, "");  // disabled balloon help
  out.push_back(0);        // flag byte
  out.push_back(0);        // no submenu
  appendCompact(out, classIndex);
}

}  // namespace

std::vector<uint8_t> encodeMenuBar(const Program& prog) {
  std::vector<uint8_t> out;
  appendCompact(out, static_cast<int32_t>(prog.menus.size()));
  for (const MenuDecl& m : prog.menus) {
    int32_t menuClass = m.items.empty() || !m.items[0].cls ? 0 : m.items[0].cls->index;
    entry(out, m.text, m.name, "", menuClass);
    appendCompact(out, static_cast<int32_t>(m.items.size()));
    for (const MenuItemDecl& it : m.items) entry(out, it.text, it.name, it.key, it.cls ? it.cls->index : 0);
  }
  return out;
}

}  // namespace qx::lang
