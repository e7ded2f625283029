// Turning the image's project items into run-time objects and settings.
#include <cstdio>

#include "core/class_table.h"
#include "core/project_objects.h"
#include "core/runtime_classes.h"
#include "loader/app_info.h"
#include "loader/startup.h"
#include "loader/startup_hooks.h"

namespace qx::startup {
namespace {

constexpr int32_t kValueField = 16;

bool gMenuBarPresent = false;

// An object of a runtime class that holds the item's value.
QxObject* holding(qx::rtc::Id id, uint32_t value) {
  QxObject* o = qx::obj::create(qx::rtc::get(id));
  qx::obj::field<uint32_t>(o, kValueField) = value;
  return o;
}

QxObject* picture(const uint32_t* item) {
  auto data = reinterpret_cast<const uint8_t*>(item + 2);
  if (qx::hooks::makePicture) return qx::hooks::makePicture(data, item[1]);
  return qx::obj::create(qx::rtc::get(qx::rtc::Id::Picture));
}

QxObject* mouseCursor(uint32_t resource) {
  if (qx::hooks::makeMouseCursor) return qx::hooks::makeMouseCursor(resource);
  return holding(qx::rtc::Id::MouseCursor, resource);
}

// Path text, then the values A and B.
QxObject* database(const uint32_t* item) {
  QxObject* o = qx::obj::create(qx::rtc::get(qx::rtc::Id::Database));
  auto path = reinterpret_cast<const uint8_t*>(item[2]);
  qx::obj::field<QxString*>(o, 16) = qx::str::make(path, static_cast<int32_t>(item[1]));
  qx::obj::field<uint32_t>(o, 20) = item[3];
  qx::obj::field<uint32_t>(o, 24) = item[4];
  return o;
}

void autoCreate(const uint32_t* item) {
  QxClass* c = qx::ctab::get(static_cast<int32_t>(item[1]));
  auto global = reinterpret_cast<QxObject**>(item[2]);
  if (!c || !global) {
    std::fprintf(stderr, "QX: an auto-created object names no class.\n");
    return;
  }
  *global = qx::obj::create(c);
}

// The object for item j (slot j + 1), or null for the kinds that keep none.
QxObject* readItem(const uint32_t* item) {
  switch (item[0]) {
    case 1: return picture(item);
    case 2:
      if (qx::hooks::buildMenuBar) qx::hooks::buildMenuBar(reinterpret_cast<const uint8_t*>(item + 2), item[1]);
      gMenuBarPresent = true;
      return nullptr;
    case 3: return holding(qx::rtc::Id::Movie, item[1]);
    case 4:
      if (!qx::appinfo::read(item + 1)) rejectImage("The application information of the image is malformed.");
      return nullptr;
    case 5: autoCreate(item); return nullptr;
    case 6: return holding(qx::rtc::Id::Sound, item[1]);
    case 7: return holding(qx::rtc::Id::ProjectItem7, item[1]);
    case 8: return holding(qx::rtc::Id::ProjectItem8, item[1]);
    case 9: return mouseCursor(item[1]);
    case 10: return database(item);
    default: return nullptr;
  }
}

}  // namespace

void readProjectItems(const uint32_t* countWord) {
  auto k = static_cast<int32_t>(countWord[0]);
  qx::proj::create(k);
  for (int32_t j = 0; j < k; j++) {
    auto item = reinterpret_cast<const uint32_t*>(countWord[1 + j]);
    if (item) qx::proj::put(j + 1, readItem(item));
  }
}

bool menuBarPresent() { return gMenuBarPresent; }

}  // namespace qx::startup
