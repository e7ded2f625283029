// Opening and closing the file of a stream.
#include "files/stream_file.h"

#include <cstdio>
#include <cstdlib>

#include "core/exit_list.h"
#include "core/runtime_classes.h"
#include "files/stream_buffer.h"

namespace qx::files {

// An empty path never reaches fileOpen. The StreamFile is made only once a descriptor exists, and
// the stream joins the exit list so its buffer is written at program end.
QxObject* openStream(int classId, const std::string& path, platform::OpenMode mode) {
  int fd = path.empty() ? -1 : platform::fileOpen(path.c_str(), mode);
  if (fd < 0) return nullptr;
  QxObject* s = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id(classId)));
  auto* f = new StreamFile;
  f->fd = fd;
  f->writable = mode != platform::OpenMode::Read;
  f->path = path;
  qx::objects::field<StreamFile*>(s, kFileField) = f;
  qx::exitlist::add(s);
  return s;
}

bool isOpen(QxObject* stream) { return fileOf(stream) != nullptr; }

void closeStream(QxObject* stream) {
  StreamFile* f = fileOf(stream);
  if (!f) return;
  // Writing back first adds any last refusal to lost. Example: a first refusal of 100 bytes sets
  // reported to 100; a later 50 makes lost 150, so the total line prints.
  writeBack(f);
  if (f->lost > f->reported)
    std::fprintf(stderr, "QX: %lld bytes in all could not be written to %s.\n", static_cast<long long>(f->lost),
                 f->path.c_str());
  platform::fileClose(f->fd);
  std::free(f->data);
  delete f;
  // With the field cleared, fileOf answers null, so a second close does nothing.
  qx::objects::field<StreamFile*>(stream, kFileField) = nullptr;
  qx::exitlist::remove(stream);
}

// For example, 5000000000 gives 2147483647 and -3 gives 0.
int32_t clampToInteger(int64_t v) { return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : int32_t(v); }

}  // namespace qx::files
