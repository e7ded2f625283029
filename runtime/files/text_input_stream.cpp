// TextInputStream: lines and whole texts read through the stream's own
// 1,024-byte buffer. CR, LF and CR LF end a line, also when a line or a
// CR LF pair is split across two refills.
#include <string>

#include "core/runtime_classes.h"
#include "core/strings.h"
#include "files/stream_file.h"

using namespace qx;

namespace {

constexpr int32_t kBufferField = 20;
constexpr int32_t kBufferSize = 1024;
constexpr int32_t kPositionField = kBufferField + kBufferSize;  // next unread byte
constexpr int32_t kFillField = kPositionField + 4;              // valid bytes

uint8_t* buffer(QxObject* s) { return &objects::field<uint8_t>(s, kBufferField); }
int32_t& position(QxObject* s) { return objects::field<int32_t>(s, kPositionField); }
int32_t& fill(QxObject* s) { return objects::field<int32_t>(s, kFillField); }

// Reads the next block into the buffer; false when nothing more came.
bool refill(QxObject* s) {
  int64_t n = platform::fileRead(files::handle(s), buffer(s), kBufferSize);
  position(s) = 0;
  fill(s) = n > 0 ? int32_t(n) : 0;
  return fill(s) > 0;
}

QxString* result(const std::string& text) {
  return text.empty() ? nullptr : strings::make(text.data(), int32_t(text.size()));
}

void destroyTextInputStream(QxObject* s, QxClass*) { files::closeStream(s); }

}  // namespace

extern const QxClassBehaviour qxClass_TextInputStream = {
    nullptr, destroyTextInputStream, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

QxString* TextInputStreamReadLine(QxObject* s) {
  if (files::handle(s) < 0) return nullptr;
  std::string line;
  for (;;) {
    const uint8_t* b = buffer(s);
    int32_t k = position(s);
    while (k < fill(s) && b[k] != '\r' && b[k] != '\n') k++;
    line.append(reinterpret_cast<const char*>(b + position(s)), size_t(k - position(s)));
    position(s) = k;
    if (k < fill(s)) break;
    if (!refill(s)) return result(line);
  }
  bool cr = buffer(s)[position(s)++] == '\r';
  if (cr && (position(s) < fill(s) || refill(s)) && buffer(s)[position(s)] == '\n') position(s)++;
  return result(line);
}

QxString* TextInputStreamReadAll(QxObject* s) {
  if (files::handle(s) < 0) return nullptr;
  std::string text;
  do text.append(reinterpret_cast<const char*>(buffer(s) + position(s)), size_t(fill(s) - position(s)));
  while (refill(s));
  return result(text);
}

int32_t TextInputStreamEOF(QxObject* s, int32_t) {
  int fd = files::handle(s);
  if (fd < 0 || position(s) < fill(s)) return 0;
  return platform::filePosition(fd) >= platform::fileLength(fd);
}

void TextInputStreamClose(QxObject* s) { files::closeStream(s); }

}  // extern "C"
