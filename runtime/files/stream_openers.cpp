// The FolderItem methods that open streams. A file that cannot be opened
// gives nil; AppendToTextFile makes the file only when it does not exist,
// never emptying one that merely failed to open.
#include "core/runtime_classes.h"
#include "files/folder_item.h"
#include "files/stream_file.h"

using namespace qx;

namespace {

QxObject* open(QxObject* item, rtc::Id cls, plat::OpenMode mode) {
  if (!item) return nullptr;
  return files::openStream(int(cls), folder::fileSystemPath(item), mode);
}

}  // namespace

extern "C" {

QxObject* FolderItemOpenTextFile(QxObject* item) { return open(item, rtc::Id::TextInputStream, plat::OpenMode::Read); }

QxObject* FolderItemCreateTextFile(QxObject* item) {
  return open(item, rtc::Id::TextOutputStream, plat::OpenMode::Create);
}

QxObject* FolderItemAppendTextFile(QxObject* item) {
  QxObject* s = open(item, rtc::Id::TextOutputStream, plat::OpenMode::ReadWrite);
  if (s) {
    int fd = files::handle(s);
    plat::fileSeek(fd, plat::fileLength(fd));
    return s;
  }
  if (!item || !plat::fileOpenFailedMissing()) return nullptr;
  return FolderItemCreateTextFile(item);
}

QxObject* FolderItemOpenBinaryFile(QxObject* item, int32_t readWrite) {
  return open(item, rtc::Id::BinaryStream, readWrite & 0xFF ? plat::OpenMode::ReadWrite : plat::OpenMode::Read);
}

// The type argument names a Macintosh file type, which this system has no
// use for.
QxObject* FolderItemCreateBinaryFile(QxObject* item, QxString*) {
  return open(item, rtc::Id::BinaryStream, plat::OpenMode::Create);
}

}  // extern "C"
