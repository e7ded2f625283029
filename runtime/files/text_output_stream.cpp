// TextOutputStream: texts written as they are, lines ended by Delimiter
// (CR LF while it is empty), through the file's 64 KB buffer
// (files/stream_file.h).
#include <string>

#include "core/runtime_classes.h"
#include "core/strings.h"
#include "files/stream_file.h"

using namespace qx;

namespace {

constexpr int32_t kDelimiterField = 20;

void writeText(QxObject* s, const std::string& text) {
  files::write(s, text.data(), int64_t(text.size()));
}

std::string asText(const QxString* t) { return std::string(strings::text(t), size_t(strings::length(t))); }

void destroyTextOutputStream(QxObject* s, QxClass*) {
  files::closeStream(s);
  QxString*& d = objects::field<QxString*>(s, kDelimiterField);
  RuntimeUnlockString(d);
  d = nullptr;
}

}  // namespace

extern const QxClassBehaviour qxClass_TextOutputStream = {
    nullptr, destroyTextOutputStream, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

void TextOutputStreamWrite(QxObject* s, QxString* text) { writeText(s, asText(text)); }

void TextOutputStreamWriteLine(QxObject* s, QxString* text) {
  QxString* delimiter = objects::field<QxString*>(s, kDelimiterField);
  writeText(s, asText(text) + (strings::length(delimiter) ? asText(delimiter) : "\r\n"));
}

// Writes what is buffered.
void TextOutputStreamFlush(QxObject* s) { files::flush(s); }

void TextOutputStreamClose(QxObject* s) { files::closeStream(s); }

}  // extern "C"
