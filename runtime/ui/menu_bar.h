// The application's menu bar: its menus and their MenuItem objects, read
// once from the image's menu-bar stream, shown in the menu-bar window, and
// kept in step with the items' fields at every menu opening.
#pragma once
#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::platform {
struct NativeWindow;
}

namespace qx::ui {

class WindowView;

// A menu (or a submenu of an item): its title and items, each holding one
// reference.
struct Menu {
  QxString* title = nullptr;
  QxObject* owner = nullptr;  // the item a submenu belongs to, else null
  std::vector<QxObject*> items;
  std::vector<Menu*> submenus;  // parallel to items: the item's submenu or null
};

namespace menus {

constexpr int32_t kNoIndex = INT32_MIN;
constexpr int32_t kFirstCommand = 1000;
constexpr int32_t kCommands = 1024;

// Reads the stream; a damaged stream builds no menu bar and says why on
// stderr. True when a menu bar exists afterwards.
bool build(const uint8_t* stream, uint32_t length);
bool present();
const std::vector<Menu*>& all();

// Every item of every menu and submenu, in order (a copy: handlers may
// clone or close items meanwhile), each with one reference that the caller
// gives back with releaseAll.
std::vector<QxObject*> snapshot();
void releaseAll(std::vector<QxObject*>& items);

QxObject* byCommand(int32_t command);
// The first item with the name and index (kNoIndex: no index), or null.
QxObject* find(const QxString* name, int32_t index);
QxObject* clone(const QxString* name);
void close(QxObject* item);

// The view that shows the bar (the first document window), or null; null
// in MDI mode, where the frame shows it.
WindowView* barView();
// A new view of the given kind takes the bar when nothing has it.
void offerBar(WindowView* v, int32_t kind);
// MDI mode: the frame window shows the bar.
void placeBarOnFrame(platform::NativeWindow* frame);
void viewGone(WindowView* v);
// The key of an item's CommandKey: its last letter or digit as a capital
// (0 for none), with Shift when the text names it.
void commandKeyOf(QxObject* item, char* key, bool* shift);
// The items' fields go to the native menus.
void synchronise();

}  // namespace menus
}  // namespace qx::ui
