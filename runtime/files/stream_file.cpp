// Opening and closing the file of a stream.
#include "files/stream_file.h"

#include "core/runtime_classes.h"

namespace qx::files {

QxObject* openStream(int classId, const std::string& path, platform::OpenMode mode) {
  int fd = path.empty() ? -1 : platform::fileOpen(path.c_str(), mode);
  if (fd < 0) return nullptr;
  QxObject* s = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id(classId)));
  qx::objects::field<int32_t>(s, kFileField) = fd + 1;
  return s;
}

int handle(QxObject* stream) { return stream ? qx::objects::field<int32_t>(stream, kFileField) - 1 : -1; }

void closeStream(QxObject* stream) {
  if (!stream) return;
  int32_t& f = qx::objects::field<int32_t>(stream, kFileField);
  platform::fileClose(f - 1);
  f = 0;
}

int32_t clampToInteger(int64_t v) { return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : int32_t(v); }

}  // namespace qx::files
