// TextInputStream: lines and whole texts read through the file's 64 KB
// buffer (files/stream_file.h). CR, LF and CR LF end a line, also when a
// line or a CR LF pair is split across two refills.
#include <string>

#include "core/runtime_classes.h"
#include "core/strings.h"
#include "files/stream_file.h"

using namespace qx;

namespace {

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
  std::string line;
  int32_t n;
  while (const uint8_t* b = files::peek(s, n)) {
    int32_t k = 0;
    while (k < n && b[k] != '\r' && b[k] != '\n') k++;
    line.append(reinterpret_cast<const char*>(b), size_t(k));
    files::skip(s, k);
    if (k == n) continue;
    files::skip(s, 1);
    if (b[k] == '\r' && (b = files::peek(s, n)) && b[0] == '\n') files::skip(s, 1);
    break;
  }
  return result(line);
}

QxString* TextInputStreamReadAll(QxObject* s) {
  std::string text;
  int32_t n;
  while (const uint8_t* b = files::peek(s, n)) {
    text.append(reinterpret_cast<const char*>(b), size_t(n));
    files::skip(s, n);
  }
  return result(text);
}

// False when closed, unlike the binary stream's.
int32_t TextInputStreamEOF(QxObject* s, int32_t) { return files::isOpen(s) && files::atEnd(s); }

void TextInputStreamClose(QxObject* s) { files::closeStream(s); }

}  // extern "C"
