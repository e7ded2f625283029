// The properties of FolderItem: path and name, what the file system says
// about the item (looked up on every read), and the few that only answer
// constants. No accessor raises; a missing item answers False, 0, "" or nil.
#include "core/strings.h"
#include "files/date_object.h"
#include "files/file_types.h"
#include "files/folder_item.h"
#include "files/folder_paths.h"
#include "platform/file_system.h"

using namespace qx;

namespace {

QxString* stringResult(const std::string& s) { return s.empty() ? nullptr : strings::make(s.data(), int32_t(s.size())); }
std::string asText(QxString* s) { return std::string(strings::text(s), size_t(strings::length(s))); }

bool lookUp(QxObject* item, platform::FileInfo* info) {
  return item && platform::fileInfo(folder::fileSystemPath(item).c_str(), info);
}

}  // namespace

extern "C" {

QxString* fileAbsolutePathGetter(QxObject* item, int32_t) { return stringResult(folder::path(item)); }

QxString* fileNameGetter(QxObject* item, int32_t) { return stringResult(paths::split(folder::path(item)).name); }

// Moves the file to the new name (taken beside the old one; a name with a
// folder part moves it there). The item follows the file only when the move
// succeeded, so that it never names a file that does not exist.
void fileNameSetter(QxObject* item, int32_t, QxString* name) {
  if (!item || strings::length(name) == 0) return;
  std::string target = paths::resolveSibling(folder::path(item), asText(name));
  if (platform::moveNoReplace(folder::fileSystemPath(item).c_str(), folder::toFileSystem(target).c_str()))
    folder::setPath(item, target);
}

int32_t fileExistsGetter(QxObject* item, int32_t) {
  platform::FileInfo info;
  return lookUp(item, &info);
}

int32_t fileDirectoryGetter(QxObject* item, int32_t) {
  platform::FileInfo info;
  return lookUp(item, &info) && info.directory;
}

// The low 32 bits of the size, as the property is a 32-bit Integer.
int32_t fileSizeGetter(QxObject* item, int32_t) {
  platform::FileInfo info;
  return lookUp(item, &info) ? int32_t(uint32_t(info.size)) : 0;
}

int32_t fileRFSizeGetter(QxObject*, int32_t) { return 0; }
int32_t fileAliasGetter(QxObject*, int32_t) { return 0; }

// Locked: no write permission at all.
int32_t fileLockedGetter(QxObject* item, int32_t) {
  platform::FileInfo info;
  return lookUp(item, &info) && !info.writable;
}

void fileLockedSetter(QxObject* item, int32_t, int32_t locked) {
  platform::FileInfo info;
  if (lookUp(item, &info)) platform::setWritable(folder::fileSystemPath(item).c_str(), !locked);
}

// Hidden files are those whose name starts with "."; there is no attribute
// to set, so the setter does nothing.
int32_t fileVisibleGetter(QxObject* item, int32_t) {
  platform::FileInfo info;
  if (!lookUp(item, &info)) return 1;
  std::string name = paths::split(folder::path(item)).name;
  return name.empty() || name[0] != '.' || name == "." || name == "..";
}

void fileVisibleSetter(QxObject*, int32_t, int32_t) {}

QxString* fileTypeGetter(QxObject* item, int32_t) {
  return item ? stringResult(files::bestFileType(folder::path(item))) : nullptr;
}

QxString* fileMacTypeGetter(QxObject*, int32_t) { return nullptr; }
void fileMacTypeSetter(QxObject*, int32_t, QxString*) {}
QxString* fileMacCreatorGetter(QxObject*, int32_t) { return nullptr; }
void fileMacCreatorSetter(QxObject*, int32_t, QxString*) {}

// The folder that holds the item; nil for the root, and for a relative
// path with no folder part.
QxObject* folderParentGetter(QxObject* item, int32_t) {
  if (!item) return nullptr;
  std::string p = folder::path(item);
  std::string parent = paths::containingFolder(p);
  if (parent.empty() || parent == p) return nullptr;
  return folder::make(parent);
}

// DesktopFolder, TrashFolder, SharedTrashFolder, TemporaryFolder of an item:
// always nil (the global functions give those folders).
QxObject* folderFindFolder(QxObject*, int32_t) { return nullptr; }

QxObject* folderGetCreation(QxObject* item, int32_t) {
  platform::FileInfo info;
  return lookUp(item, &info) ? dates::makeFromFileTime(info.created) : nullptr;
}

QxObject* folderGetModified(QxObject* item, int32_t) {
  platform::FileInfo info;
  return lookUp(item, &info) ? dates::makeFromFileTime(info.modified) : nullptr;
}

// The file system keeps no settable creation time: nothing happens.
void folderSetCreation(QxObject*, int32_t, QxObject*) {}

void folderSetModified(QxObject* item, int32_t, QxObject* date) {
  platform::FileInfo info;
  platform::FileTime t;
  if (!date || !lookUp(item, &info) || !dates::fileTime(date, &t)) return;
  platform::setModifiedTime(folder::fileSystemPath(item).c_str(), t);
}

}  // extern "C"
