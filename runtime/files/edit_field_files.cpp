// FolderItem.OpenStyledEditField and SaveStyledEditField: an edit field's
// text read from or written to the item's file as plain bytes (the String's
// code page, line ends as they stand). Styles are not kept in the file;
// the field's TextStyleData is empty on this platform anyway. As every
// file operation, neither raises: a missing item, a field that is not an
// edit field or a file that cannot be read or written changes nothing.
#include <string>

#include "core/strings.h"
#include "files/folder_item.h"
#include "platform/file_handle.h"
#include "ui/controls/edit_field.h"

using namespace qx;

namespace {

// The whole file, or false when it cannot be read to its end.
bool readFile(const std::string& path, std::string& bytes) {
  int fd = platform::fileOpen(path.c_str(), platform::OpenMode::Read);
  if (fd < 0) return false;
  char chunk[65536];
  int64_t n;
  while ((n = platform::fileRead(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, size_t(n));
  platform::fileClose(fd);
  return n == 0;
}

bool writeFile(const std::string& path, const char* bytes, int64_t length) {
  int fd = platform::fileOpen(path.c_str(), platform::OpenMode::Create);
  if (fd < 0) return false;
  bool ok = true;
  for (int64_t done = 0; ok && done < length;) {
    int64_t n = platform::fileWrite(fd, bytes + done, length - done);
    ok = n > 0;
    done += ok ? n : 0;
  }
  platform::fileClose(fd);
  return ok;
}

}  // namespace

extern "C" {

void FolderItemOpenStyledEditField(QxObject* item, QxObject* field) {
  if (!item || !field || !ui::edit::isEditField(field)) return;
  std::string path = folder::fileSystemPath(item), bytes;
  if (path.empty() || !readFile(path, bytes) || bytes.size() > 0x7FFFFFFF) return;
  QxString* s = strings::make(bytes.data(), int32_t(bytes.size()));
  ui::edit::setText(field, s);
  RuntimeUnlockString(s);
}

void FolderItemSaveStyledEditField(QxObject* item, QxObject* field) {
  if (!item || !field || !ui::edit::isEditField(field)) return;
  std::string path = folder::fileSystemPath(item);
  if (path.empty()) return;
  QxString* s = ui::edit::text(field);
  writeFile(path, strings::text(s), strings::length(s));
  RuntimeUnlockString(s);
}

}  // extern "C"
