// FolderItem objects: making them, their path field and the application's
// folder, and the class's destructor.
#include "files/folder_item.h"

#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "loader/loaded_image.h"
#include "platform/file_system.h"

namespace qx::folder {
namespace {

void destroyFolderItem(QxObject* o, QxClass*) {
  QxString*& s = qx::obj::field<QxString*>(o, kPathField);
  RuntimeUnlockString(s);
  s = nullptr;
}

}  // namespace

std::string fromFileSystem(const std::string& fs) {
  QxString* s = qx::cp::fromUtf8(fs.data(), fs.size());
  std::string text(qx::str::text(s), size_t(qx::str::length(s)));
  RuntimeUnlockString(s);
  return text;
}

std::string toFileSystem(const std::string& p) {
  if (p.find('\0') != std::string::npos) return "";  // names no file: every call on it fails
  QxString* s = p.empty() ? nullptr : qx::str::make(p.data(), int32_t(p.size()));
  std::string fs = qx::cp::toUtf8(s);
  RuntimeUnlockString(s);
  return fs;
}

std::string applicationFolder() {
  bool attached = qx::image::loaded().attached;
  return fromFileSystem(attached ? qx::plat::executableFolder() : qx::plat::currentFolder());
}

QxObject* make(const std::string& p) {
  QxObject* item = qx::obj::create(qx::rtc::get(qx::rtc::Id::FolderItem));
  setPath(item, p);
  return item;
}

QxObject* makeFromFileSystem(const std::string& p) { return make(fromFileSystem(p)); }

std::string path(QxObject* item) {
  if (!item) return "";
  if (!qx::obj::field<uint8_t>(item, kHasPathField)) setPath(item, applicationFolder());
  QxString* s = qx::obj::field<QxString*>(item, kPathField);
  return std::string(qx::str::text(s), size_t(qx::str::length(s)));
}

std::string fileSystemPath(QxObject* item) { return toFileSystem(path(item)); }

void setPath(QxObject* item, const std::string& p) {
  QxString* s = p.empty() ? nullptr : qx::str::make(p.data(), int32_t(p.size()));
  QxString*& field = qx::obj::field<QxString*>(item, kPathField);
  RuntimeUnlockString(field);
  field = s;
  qx::obj::field<uint8_t>(item, kHasPathField) = 1;
}

}  // namespace qx::folder

extern const QxClassBehaviour qxClass_FolderItem = {
    nullptr, qx::folder::destroyFolderItem, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};
