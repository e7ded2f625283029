// Turning the image's project items into run-time objects and settings.
#include <cstdio>

#include "core/class_table.h"
#include "core/project_objects.h"
#include "core/runtime_classes.h"
#include "core/app_info.h"
#include "loader/startup.h"
#include "core/startup_hooks.h"

namespace qx::startup {
namespace {

constexpr int32_t kValueField = 16;

// True when [p, p + n) lies in the data block (an empty range admits all).
bool inside(const qx::class_table::DataRange& range, const void* p, uint64_t n) {
  if (!range.begin) return true;
  auto b = static_cast<const uint8_t*>(p);
  return b >= range.begin && b <= range.end && n <= static_cast<uint64_t>(range.end - b);
}

// The chain of 12-byte nodes of an application information item.
bool chainInside(const qx::class_table::DataRange& range, const uint32_t* node) {
  for (int guard = 0; node && guard < 100000; guard++) {
    if (!inside(range, node, 12)) return false;
    node = reinterpret_cast<const uint32_t*>(node[0]);
  }
  return true;
}

// True when every word and byte that readItem takes from the item lies in
// the data block.
bool itemInside(const qx::class_table::DataRange& range, const uint32_t* item) {
  if (!inside(range, item, 4)) return false;
  switch (item[0]) {
    // A picture: its data block's header, then the byte count of pixel rows.
    case 1: return inside(range, item, 24) && inside(range, item + 6, item[5]);
    case 3: case 6: case 7: case 8: case 9: return inside(range, item, 8);
    case 2: return inside(range, item, 8) && inside(range, item + 2, item[1]);
    case 4:
      return inside(range, item, 12) && inside(range, item + 3, item[2]) &&
             chainInside(range, reinterpret_cast<const uint32_t*>(item[1]));
    case 5: return inside(range, item, 12) && inside(range, reinterpret_cast<const void*>(item[2]), 4);
    case 10: return inside(range, item, 20) && inside(range, reinterpret_cast<const void*>(item[2]), item[1]);
    default: return true;
  }
}

bool gMenuBarPresent = false;

// An object of a runtime class that holds the item's value.
QxObject* holding(qx::runtime_classes::Id id, uint32_t value) {
  QxObject* o = qx::objects::create(qx::runtime_classes::get(id));
  qx::objects::field<uint32_t>(o, kValueField) = value;
  return o;
}

QxObject* picture(const uint32_t* item) {
  auto data = reinterpret_cast<const uint8_t*>(item + 2);
  if (qx::hooks::makePicture) return qx::hooks::makePicture(data, item[1]);
  return qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Picture));
}

QxObject* mouseCursor(uint32_t resource) {
  if (qx::hooks::makeMouseCursor) return qx::hooks::makeMouseCursor(resource);
  return holding(qx::runtime_classes::Id::MouseCursor, resource);
}

// Path text, then the values A and B.
QxObject* database(const uint32_t* item) {
  QxObject* o = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Database));
  auto path = reinterpret_cast<const uint8_t*>(item[2]);
  qx::objects::field<QxString*>(o, 16) = qx::strings::make(path, static_cast<int32_t>(item[1]));
  qx::objects::field<uint32_t>(o, 20) = item[3];
  qx::objects::field<uint32_t>(o, 24) = item[4];
  return o;
}

void autoCreate(const uint32_t* item) {
  QxClass* c = qx::class_table::get(static_cast<int32_t>(item[1]));
  auto global = reinterpret_cast<QxObject**>(item[2]);
  if (!c || !global) {
    std::fprintf(stderr, "QX: an auto-created object names no class.\n");
    return;
  }
  *global = qx::objects::create(c);
}

// The object for item j (slot j + 1), or null for the kinds that keep none.
QxObject* readItem(const uint32_t* item) {
  switch (item[0]) {
    case 1: return picture(item);
    case 2:
      if (qx::hooks::buildMenuBar) qx::hooks::buildMenuBar(reinterpret_cast<const uint8_t*>(item + 2), item[1]);
      gMenuBarPresent = true;
      return nullptr;
    case 3: return holding(qx::runtime_classes::Id::Movie, item[1]);
    case 4:
      if (!qx::appinfo::read(item + 1)) rejectImage("The application information of the image is malformed.");
      return nullptr;
    case 5: autoCreate(item); return nullptr;
    case 6: return holding(qx::runtime_classes::Id::Sound, item[1]);
    case 7: return holding(qx::runtime_classes::Id::ProjectItem7, item[1]);
    case 8: return holding(qx::runtime_classes::Id::ProjectItem8, item[1]);
    case 9: return mouseCursor(item[1]);
    case 10: return database(item);
    default: return nullptr;
  }
}

}  // namespace

void readProjectItems(const uint32_t* countWord, qx::class_table::DataRange range) {
  if (!inside(range, countWord, 4) || !inside(range, countWord + 1, uint64_t(countWord[0]) * 4))
    rejectImage("The project items of the image lie outside its data block.");
  auto k = static_cast<int32_t>(countWord[0]);
  qx::project::create(k);
  for (int32_t j = 0; j < k; j++) {
    auto item = reinterpret_cast<const uint32_t*>(countWord[1 + j]);
    if (!item) continue;
    if (!itemInside(range, item)) {
      char text[120];
      std::snprintf(text, sizeof text, "The project item %d of the image lies outside its data block.", j + 1);
      rejectImage(text);
    }
    qx::project::put(j + 1, readItem(item));
  }
}

bool menuBarPresent() { return gMenuBarPresent; }

}  // namespace qx::startup
