// The FolderItem methods that open streams. A file that cannot be opened
// gives nil; AppendToTextFile makes the file only when it does not exist,
// never emptying one that merely failed to open.
#include "core/runtime_classes.h"
#include "files/folder_item.h"
#include "files/stream_file.h"

using namespace qx;

namespace {

QxObject* open(QxObject* item, runtime_classes::Id cls, platform::OpenMode mode) {
  if (!item) return nullptr;
  return files::openStream(int(cls), folder::fileSystemPath(item), mode);
}

}  // namespace

extern "C" {

QxObject* FolderItemOpenTextFile(QxObject* item) { return open(item, runtime_classes::Id::TextInputStream, platform::OpenMode::Read); }

QxObject* FolderItemCreateTextFile(QxObject* item) {
  return open(item, runtime_classes::Id::TextOutputStream, platform::OpenMode::Create);
}

QxObject* FolderItemAppendTextFile(QxObject* item) {
  QxObject* s = open(item, runtime_classes::Id::TextOutputStream, platform::OpenMode::ReadWrite);
  if (s) {
    files::seek(s, files::length(s));
    return s;
  }
  if (!item || !platform::fileOpenFailedMissing()) return nullptr;
  return FolderItemCreateTextFile(item);
}

QxObject* FolderItemOpenBinaryFile(QxObject* item, int32_t readWrite) {
  return open(item, runtime_classes::Id::BinaryStream, readWrite & 0xFF ? platform::OpenMode::ReadWrite : platform::OpenMode::Read);
}

// The type argument names a Macintosh file type, which this system has no
// use for.
QxObject* FolderItemCreateBinaryFile(QxObject* item, QxString*) {
  return open(item, runtime_classes::Id::BinaryStream, platform::OpenMode::Create);
}

}  // extern "C"
