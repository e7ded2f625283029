// The FolderItem methods that navigate, make, copy and remove items, and the
// global functions that make items from paths. Failures are silent: nil, or
// nothing changed.
#include <string>
#include <vector>

#include "core/strings.h"
#include "files/folder_item.h"
#include "files/folder_paths.h"
#include "platform/file_system.h"
#include "platform/process_spawn.h"
#include "ui/movie_class.h"

using namespace qx;

namespace {

std::string asText(const QxString* s) { return std::string(strings::text(s), size_t(strings::length(s))); }

}  // namespace

extern "C" {

// A path resolved against the application's folder: an absolute path as it
// stands, anything else appended to the folder; "" gives the folder + "/".
QxObject* RuntimeGetFolderItem(QxString* path) {
  return folder::make(paths::resolveChild(folder::applicationFolder(), asText(path)));
}

QxObject* RuntimeGetTrueFolderItem(QxString* path) { return RuntimeGetFolderItem(path); }

// The plug-in interface's maker: a path as it stands (zero-terminated text).
QxObject* FolderItemFromPath(const char* path) { return path ? folder::make(path) : nullptr; }

QxObject* FolderChild(QxObject* item, QxString* name) {
  return item ? folder::make(paths::join(folder::path(item), asText(name))) : nullptr;
}

QxObject* FolderTrueChild(QxObject* item, QxString* name) { return FolderChild(item, name); }

// The folder's entries in byte order, "." and ".." included.
int32_t fileCountGetter(QxObject* item, int32_t) {
  std::vector<std::string> names;
  return item && platform::listFolder(folder::fileSystemPath(item).c_str(), &names) ? int32_t(names.size()) : 0;
}

// Entry index (1-based) of the folder, or nil.
QxObject* FolderItemItem(QxObject* item, int32_t index) {
  std::vector<std::string> names;
  if (!item || !platform::listFolder(folder::fileSystemPath(item).c_str(), &names)) return nullptr;
  if (index < 1 || size_t(index) > names.size()) return nullptr;
  return folder::make(paths::join(folder::path(item), folder::fromFileSystem(names[size_t(index) - 1])));
}

QxObject* FolderItemTrueItem(QxObject* item, int32_t index) { return FolderItemItem(item, index); }

// Removes a file; folders stay.
void FolderItemDelete(QxObject* item) {
  if (item) platform::removeFile(folder::fileSystemPath(item).c_str());
}

void FolderItemCreateAsFolder(QxObject* item) {
  if (item) platform::makeFolder(folder::fileSystemPath(item).c_str());
}

// Into an existing folder under the source's name, otherwise to the
// destination's path, replacing a file there; never onto the source itself.
void FolderItemCopyFileTo(QxObject* item, QxObject* destination) {
  if (!item || !destination) return;
  platform::FileInfo info;
  std::string target = folder::fileSystemPath(destination);
  if (platform::fileInfo(target.c_str(), &info) && info.directory)
    target = folder::toFileSystem(paths::join(folder::path(destination), paths::split(folder::path(item)).name));
  platform::copyFile(folder::fileSystemPath(item).c_str(), target.c_str());
}

// Opens the item with the desktop's program for it (xdg-open), which gets
// the path as its one argument; a relative path is given as "./path" so
// that it never reads as an option.
void FolderItemLaunch(QxObject* item) {
  std::string path = item ? folder::fileSystemPath(item) : "";
  if (path.empty()) return;
  if (path[0] != '/') path = "./" + path;
  const char* argv[] = {"xdg-open", path.c_str(), nullptr};
  platform::spawnDetached("xdg-open", argv);
}

// A Movie of the file, or nil with the reason on stderr.
QxObject* FolderItemOpenMovie(QxObject* item) { return item ? qx::ui::movie::openMovie(folder::fileSystemPath(item)) : nullptr; }

}  // extern "C"
