// FolderItem objects: making them, their path field and the application's
// folder, and the class's destructor.
#include "files/folder_item.h"

#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "core/loaded_image.h"
#include "platform/file_system.h"

namespace qx::folder {
namespace {

// Releases the one path reference the item holds and nulls the field, so the item no longer points
// at the released text.
void destroyFolderItem(QxObject* o, QxClass*) {
  QxString*& s = qx::objects::field<QxString*>(o, kPathField);
  RuntimeUnlockString(s);
  s = nullptr;
}

}  // namespace

// The file system's UTF-8 bytes are converted through a temporary String, which is copied out and
// then released.
std::string fromFileSystem(const std::string& fs) {
  QxString* s = qx::code_page::fromUtf8(fs.data(), fs.size());
  std::string text(qx::strings::text(s), size_t(qx::strings::length(s)));
  RuntimeUnlockString(s);
  return text;
}

std::string toFileSystem(const std::string& p) {
  if (p.find('\0') != std::string::npos) return "";  // names no file: every call on it fails
  // An empty path is passed on as nil rather than as an empty String.
  QxString* s = p.empty() ? nullptr : qx::strings::make(p.data(), int32_t(p.size()));
  std::string fs = qx::code_page::toUtf8(s);
  RuntimeUnlockString(s);
  return fs;
}

std::string applicationFolder() {
  // Whether the image is attached decides between the executable's folder and the current folder.
  bool attached = qx::image::loaded().attached;
  return fromFileSystem(attached ? qx::platform::executableFolder() : qx::platform::currentFolder());
}

QxObject* make(const std::string& p) {
  // Because setPath always marks the path as set, an item made here never falls back to the
  // application's folder, even when p is "".
  QxObject* item = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::FolderItem));
  setPath(item, p);
  return item;
}

QxObject* makeFromFileSystem(const std::string& p) { return make(fromFileSystem(p)); }

std::string path(QxObject* item) {
  if (!item) return "";
  // The application's folder is fetched only on the first read and then stored, so a later change
  // of the current folder does not move the item.
  if (!qx::objects::field<uint8_t>(item, kHasPathField)) setPath(item, applicationFolder());
  QxString* s = qx::objects::field<QxString*>(item, kPathField);
  return std::string(qx::strings::text(s), size_t(qx::strings::length(s)));
}

std::string fileSystemPath(QxObject* item) { return toFileSystem(path(item)); }

void setPath(QxObject* item, const std::string& p) {
  // An empty path is stored as nil but still marked as set, so path() answers "" and not the
  // application's folder.
  QxString* s = p.empty() ? nullptr : qx::strings::make(p.data(), int32_t(p.size()));
  QxString*& field = qx::objects::field<QxString*>(item, kPathField);
  RuntimeUnlockString(field);
  field = s;
  qx::objects::field<uint8_t>(item, kHasPathField) = 1;
}

}  // namespace qx::folder

// Only the destructor slot is filled; the other hooks are nil and the counts are 0.
extern const QxClassBehaviour qxClass_FolderItem = {
    nullptr, qx::folder::destroyFolderItem, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};
