// FolderItem objects: a path text (String bytes in the ANSI code page) that
// every property and method looks up afresh. An item that was never given
// a path stands for the application's folder.
#pragma once
#include <string>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::folder {

// Instance layout after the object header.
constexpr int32_t kHasPathField = 16;  // byte: 0 until a path is set
constexpr int32_t kPathField = 20;     // QxString*, one reference held

// The folder that relative names are taken from: with an attached image the
// executable's folder; in development mode, where the image is read from the
// current folder, the current folder. String bytes, no "/" at the end.
std::string applicationFolder();

// Path texts between String bytes and the file system's bytes. A String
// path holding a 0 byte names no file: it converts to "".
std::string fromFileSystem(const std::string& fsPath);
std::string toFileSystem(const std::string& path);

// A new FolderItem (one count for the caller) with the given path in
// String bytes, or with a path from the file system (converted).
QxObject* make(const std::string& path);
QxObject* makeFromFileSystem(const std::string& path);
// The item's path in String bytes; an item without a path gets the
// application's folder first. "" for nil.
std::string path(QxObject* item);
// The item's path as the file system spells it.
std::string fileSystemPath(QxObject* item);
void setPath(QxObject* item, const std::string& path);

}  // namespace qx::folder
