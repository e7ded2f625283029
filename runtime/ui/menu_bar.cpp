// The menu bar model: reading the stream, the items and their command
// identifiers, lookups, cloning and removal, and bringing the native menus
// in line with the items.
#include "ui/menu_bar.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <string>

#include "core/class_descriptor.h"
#include "core/class_table.h"
#include "core/menu_item_class.h"
#include "core/runtime_classes.h"
#include "core/startup_hooks.h"
#include "core/stream_reader.h"
#include "platform/native_ui.h"
#include "ui/menu_commands.h"
#include "ui/native_text.h"
#include "ui/window_kinds.h"
#include "ui/window_view.h"

namespace qx::ui::menus {
namespace {

using namespace qx::menuitem;
using qx::StreamReader;

// These are the bar's menus in order, owned here and freed with freeMenu.
std::vector<Menu*> gMenus;
// This becomes true only after a successful build.
bool gPresent = false;
// There is one bit per command identifier, counted from kFirstCommand.
std::bitset<kCommands> gCommandsTaken;
WindowView* gBarView = nullptr;
// The bar is attached to at most one native window, and both pointers are cleared together in
// viewGone.
platform::NativeWindow* gBarNative = nullptr;  // gBarView's, or the MDI frame

template <typename T>
T& F(QxObject* item, Field f) {
  return qx::objects::field<T>(item, f);
}

// One menu or item entry of the stream; the strings are owned.
struct Entry {
  int32_t kind = 0, index = 0, classIndex = 0;
  QxString *text = nullptr, *name = nullptr, *key = nullptr, *help = nullptr, *disabledHelp = nullptr;
  uint8_t flags = 0, hasSubmenu = 0;
  // Only strings not moved into an item by take() are still set here, so moved strings are never
  // unlocked twice.
  ~Entry() {
    for (QxString* s : {text, name, key, help, disabledHelp}) RuntimeUnlockString(s);
  }
};

// Fields are read in stream order, and reading stops at the first one that fails.
bool readEntry(StreamReader& r, Entry& e) {
  return r.readCompact(&e.kind) && r.readCountedString(&e.text) && r.readCountedString(&e.name) &&
         r.readCompact(&e.index) && r.readCountedString(&e.key) && r.readCountedString(&e.help) &&
         r.readCountedString(&e.disabledHelp) && r.readByte(&e.flags) && r.readByte(&e.hasSubmenu) &&
         r.readCompact(&e.classIndex);
}

// The lowest free slot is taken, so freed identifiers are reused. The result is -1 when every slot
// is taken.
int32_t takeCommand() {
  for (int32_t n = 0; n < kCommands; n++)
    if (!gCommandsTaken[n]) {
      gCommandsTaken[n] = true;
      return kFirstCommand + n;
    }
  return -1;
}

// Identifiers outside the range are ignored, such as the 0 that close() stores.
void freeCommand(int32_t command) {
  if (command >= kFirstCommand && command < kFirstCommand + kCommands) gCommandsTaken[command - kFirstCommand] = false;
}

// Ownership moves to the caller, and the Entry keeps nothing to unlock.
QxString* take(QxString*& s) {
  QxString* t = s;
  s = nullptr;
  return t;
}

const char* gError = nullptr;
// Only the first reason is kept, since nested readList failures pass up through their callers. The
// false result lets callers write return fail(...).
bool fail(const char* why) {
  if (!gError) gError = why;
  return false;
}

QxObject* makeItem(Entry& e, Menu* menu, int32_t position) {
  QxClass* c = qx::class_table::get(e.classIndex);
  if (!c || !qx::classes::inherits(c, qx::runtime_classes::get(qx::runtime_classes::Id::MenuItem))) {
    fail("an item's class is not a menu item class");
    return nullptr;
  }
  int32_t command = takeCommand();
  if (command < 0) {
    fail("more than 1024 menu items");
    return nullptr;
  }
  QxObject* item = qx::objects::create(c);
  F<QxString*>(item, kName) = take(e.name);
  F<QxString*>(item, kText) = take(e.text);
  F<QxString*>(item, kCommandKey) = take(e.key);
  F<QxString*>(item, kBalloonHelp) = take(e.help);
  F<QxString*>(item, kDisabledBalloonHelp) = take(e.disabledHelp);
  // Any of these three stream values is stored as kNoIndex.
  bool noIndex = e.index == INT32_MIN || e.index == int32_t(0x80000010u) || e.index == int32_t(0x80100000u);
  F<int32_t>(item, kIndex) = noIndex ? kNoIndex : e.index;
  F<Menu*>(item, kOwnerMenu) = menu;
  F<int32_t>(item, kPosition) = position;
  // A new item starts enabled, visible and inserted, with its shown state equal to its state.
  F<uint8_t>(item, kEnabled) = F<uint8_t>(item, kEnabledAsShown) = 1;
  F<uint8_t>(item, kVisible) = F<uint8_t>(item, kInserted) = 1;
  F<int32_t>(item, kCommandId) = command;
  return item;
}

// This works recursively. It frees the command identifiers and clears kOwnerMenu before the menu's
// count of each item is released, so an item still retained elsewhere does not point at the freed
// menu.
void freeMenu(Menu* m) {
  if (!m) return;
  for (size_t i = 0; i < m->items.size(); i++) {
    freeCommand(F<int32_t>(m->items[i], kCommandId));
    F<Menu*>(m->items[i], kOwnerMenu) = nullptr;
    qx::objects::release(m->items[i]);
    freeMenu(m->submenus[i]);
  }
  RuntimeUnlockString(m->title);
  delete m;
}

// An item list; into is null for lists that are read and dropped. Nested
// lists become the item's submenu (and nothing else: no untitled menu on
// the bar).
bool readList(StreamReader& r, Menu* into, int depth) {
  int32_t n = 0;
  if (!r.readCompact(&n) || n < 0 || n > kCommands) return fail("an item count is missing or out of range");
  if (depth > 8) return fail("submenus nest too deep");
  for (int32_t i = 0; i < n; i++) {
    Entry e;
    if (!readEntry(r, e)) return fail("an item entry is cut short");
    // A submenu is made only for a kept list and an entry whose kind is not 2. Otherwise the
    // nested list is still read with into null, to stay in step with the stream, and then dropped.
    Menu* sub = e.hasSubmenu && into && e.kind != 2 ? new Menu : nullptr;
    if (e.hasSubmenu && !readList(r, sub, depth + 1)) {
      freeMenu(sub);
      return false;
    }
    if (!into || e.kind == 2) continue;
    QxObject* item = makeItem(e, into, static_cast<int32_t>(into->items.size()));
    if (!item) {
      freeMenu(sub);
      return false;
    }
    // The submenu's title is a retained copy of its item's text.
    if (sub) sub->owner = item, sub->title = qx::strings::retain(F<QxString*>(item, kText));
    into->items.push_back(item);
    into->submenus.push_back(sub);
  }
  return true;
}

// There can be at most 256 menus. An entry whose kind is not 0 has its list read and dropped.
bool readBar(StreamReader& r) {
  int32_t m = 0;
  if (!r.readCompact(&m) || m < 0 || m > 256) return fail("the menu count is missing or out of range");
  for (int32_t i = 0; i < m; i++) {
    Entry e;
    if (!readEntry(r, e)) return fail("a menu entry is cut short");
    Menu* menu = e.kind == 0 ? new Menu : nullptr;
    if (menu) menu->title = take(e.text);
    if (!readList(r, menu, 0)) {
      freeMenu(menu);
      return false;
    }
    if (menu) gMenus.push_back(menu);
  }
  return true;
}

// Visits every (menu, position) pair, submenus after their item.
template <typename F>
bool forEachItem(Menu* m, F&& f) {
  for (size_t i = 0; i < m->items.size(); i++) {
    if (!f(m, i)) return false;
    if (m->submenus[i] && !forEachItem(m->submenus[i], f)) return false;
  }
  return true;
}

template <typename F>
void forEachItem(F&& f) {
  for (Menu* m : gMenus)
    if (!forEachItem(m, f)) return;
}

// An item is a separator when its text is exactly "-".
bool isSeparator(QxObject* item) {
  const QxString* t = F<QxString*>(item, kText);
  return qx::strings::length(t) == 1 && qx::strings::text(t)[0] == '-';
}

// The native entries of a menu; the items' positions and shown states
// follow.
std::vector<platform::MenuEntry> entriesOf(Menu* m) {
  std::vector<platform::MenuEntry> out;
  int32_t position = 0;
  for (size_t i = 0; i < m->items.size(); i++) {
    QxObject* item = m->items[i];
    bool visible = F<uint8_t>(item, kVisible);
    F<uint8_t>(item, kInserted) = visible;
    F<int32_t>(item, kPosition) = position;
    F<uint8_t>(item, kEnabledAsShown) = F<uint8_t>(item, kEnabled);
    F<uint8_t>(item, kCheckedAsShown) = F<uint8_t>(item, kChecked);
    if (!visible) continue;
    position++;
    if (isSeparator(item)) {
      if (!out.empty()) out.back().separatorAfter = true;
      continue;
    }
    platform::MenuEntry e{};
    e.text = toNative(F<QxString*>(item, kText));
    e.command = F<int32_t>(item, kCommandId);
    e.enabled = F<uint8_t>(item, kEnabled);
    e.checked = F<uint8_t>(item, kChecked);
    commandKeyOf(item, &e.shortcut, &e.shortcutShift);
    if (m->submenus[i]) e.submenu = entriesOf(m->submenus[i]);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// The key of a CommandKey text: its last letter or digit, with Shift when
// the text names it.
void commandKeyOf(QxObject* item, char* key, bool* shift) {
  std::string k = toNative(F<QxString*>(item, kCommandKey));
  *key = 0;
  *shift = false;
  for (char c : k)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) *key = c >= 'a' && c <= 'z' ? c - 32 : c;
  std::string lower;
  for (char c : k) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  *shift = lower.find("shift") != std::string::npos;
}

// gError is reset for each build. On failure, the menus read so far are freed and gPresent stays
// false.
bool build(const uint8_t* stream, uint32_t length) {
  StreamReader r(stream, length);
  gError = nullptr;
  if (!readBar(r)) {
    std::fprintf(stderr, "QX App: the menu bar is damaged (%s); the application runs without it.\n", gError);
    for (Menu* m : gMenus) freeMenu(m);
    gMenus.clear();
    return false;
  }
  gPresent = true;
  return true;
}

bool present() { return gPresent; }
const std::vector<Menu*>& all() { return gMenus; }

// Every item returned is retained, so the caller hands the vector to releaseAll.
std::vector<QxObject*> snapshot() {
  std::vector<QxObject*> items;
  forEachItem([&](Menu* m, size_t i) {
    qx::objects::retain(m->items[i]);
    items.push_back(m->items[i]);
    return true;
  });
  return items;
}

void releaseAll(std::vector<QxObject*>& items) {
  for (QxObject* o : items) qx::objects::release(o);
  items.clear();
}

// The first match is returned without adding a count.
QxObject* byCommand(int32_t command) {
  QxObject* found = nullptr;
  forEachItem([&](Menu* m, size_t i) {
    if (F<int32_t>(m->items[i], kCommandId) == command) found = m->items[i];
    return !found;
  });
  return found;
}

QxObject* find(const QxString* name, int32_t index) {
  QxObject* found = nullptr;
  forEachItem([&](Menu* m, size_t i) {
    QxObject* o = m->items[i];
    if (F<int32_t>(o, kIndex) == index && qx::strings::keywordEquals(F<QxString*>(o, kName), name)) found = o;
    return !found;
  });
  return found;
}

// at ends on the last item with this name, and used collects the indexes of every item with that
// name. The new index is the smallest unused non-negative one: for used {0, 1, 3} it is 2. The
// copy takes the name, text and balloon help, and is placed just after that item with no submenu.
QxObject* clone(const QxString* name) {
  Menu* menu = nullptr;
  size_t at = 0;
  std::vector<int32_t> used;
  forEachItem([&](Menu* m, size_t i) {
    QxObject* o = m->items[i];
    if (!qx::strings::keywordEquals(F<QxString*>(o, kName), name)) return true;
    menu = m, at = i;
    used.push_back(F<int32_t>(o, kIndex));
    return true;
  });
  if (!menu) return nullptr;
  int32_t index = 0;
  while (std::find(used.begin(), used.end(), index) != used.end()) index++;
  int32_t command = takeCommand();
  // When no command identifier is free, no item is made and the caller gets null.
  if (command < 0) return nullptr;
  QxObject* found = menu->items[at];
  QxObject* item = qx::objects::create(found->cls);
  for (Field f : {kName, kText, kBalloonHelp}) F<QxString*>(item, f) = qx::strings::retain(F<QxString*>(found, f));
  F<int32_t>(item, kIndex) = index;
  F<Menu*>(item, kOwnerMenu) = menu;
  F<uint8_t>(item, kEnabled) = F<uint8_t>(item, kVisible) = 1;
  F<int32_t>(item, kCommandId) = command;
  menu->items.insert(menu->items.begin() + static_cast<long>(at) + 1, item);
  menu->submenus.insert(menu->submenus.begin() + static_cast<long>(at) + 1, nullptr);
  return item;
}

// After the item is unlinked, its identifier is freed and its submenu is discarded. The native
// menus are updated before the bar's count on the item is released.
void close(QxObject* item) {
  Menu* menu = nullptr;
  size_t at = 0;
  forEachItem([&](Menu* m, size_t i) {
    if (m->items[i] == item) menu = m, at = i;
    return !menu;
  });
  if (!menu) return;
  Menu* sub = menu->submenus[at];
  menu->items.erase(menu->items.begin() + static_cast<long>(at));
  menu->submenus.erase(menu->submenus.begin() + static_cast<long>(at));
  freeCommand(F<int32_t>(item, kCommandId));
  F<int32_t>(item, kCommandId) = 0;
  F<Menu*>(item, kOwnerMenu) = nullptr;
  F<uint8_t>(item, kInserted) = 0;
  freeMenu(sub);
  synchronise();
  qx::objects::release(item);
}

WindowView* barView() { return gBarView; }

// The bar goes to the first document-kind view, and only after a successful build and when no
// window holds it yet.
void offerBar(WindowView* v, int32_t kind) {
  if (!gPresent || gBarView || gBarNative || !windowKind(kind).document) return;
  gBarView = v;
  gBarNative = v->native();
  platform::windowAttachMenuBar(gBarNative, menuEvents());
  synchronise();
}

void placeBarOnFrame(platform::NativeWindow* frame) {
  if (!gPresent || gBarNative) return;
  gBarNative = frame;
  platform::windowAttachMenuBar(frame, menuEvents());
  synchronise();
}

// The bar is released only when the view that is gone holds it, and it does not move to another
// window here.
void viewGone(WindowView* v) {
  if (gBarView != v) return;
  gBarView = nullptr;
  gBarNative = nullptr;
}

// The description is rebuilt even with no window attached, because entriesOf also updates the
// items' positions and shown states.
void synchronise() {
  std::vector<platform::MenuDescription> out;
  for (Menu* m : gMenus) out.push_back({toNative(m->title), entriesOf(m)});
  if (gBarNative) platform::windowSetMenus(gBarNative, out);
}

}  // namespace qx::ui::menus

namespace qx::hooks {

// The result is ignored, and a damaged bar only leaves present() false.
void buildMenuBar(const uint8_t* stream, uint32_t length) { qx::ui::menus::build(stream, length); }

}  // namespace qx::hooks
