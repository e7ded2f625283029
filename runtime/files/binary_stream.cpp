// BinaryStream: bytes, numbers and texts read and written at the file's
// position, multi-byte values big-endian unless LittleEndian is set,
// through the file's buffer (files/stream_file.h). Nothing raises: a read
// that finds too few bytes gives 0, 0.0 or "", with the position moved
// past what was read.
#include <cstring>

#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "files/stream_file.h"

using namespace qx;

namespace {

constexpr int32_t kLittleEndianField = 20;

bool bigEndian(QxObject* s) { return objects::field<uint8_t>(s, kLittleEndianField) == 0; }

// Reads exactly n bytes into the value's little-endian bytes; false (and
// value bytes zero) when fewer could be read.
bool readValue(QxObject* s, void* value, int n) {
  uint8_t bytes[8] = {};
  if (files::read(s, bytes, n) != n) {
    std::memset(value, 0, size_t(n));
    return false;
  }
  for (int i = 0; i < n; i++) static_cast<uint8_t*>(value)[i] = bigEndian(s) ? bytes[n - 1 - i] : bytes[i];
  return true;
}

void writeValue(QxObject* s, const void* value, int n) {
  uint8_t bytes[8];
  for (int i = 0; i < n; i++) bytes[i] = static_cast<const uint8_t*>(value)[bigEndian(s) ? n - 1 - i : i];
  files::write(s, bytes, n);
}

void destroyBinaryStream(QxObject* s, QxClass*) { files::closeStream(s); }

}  // namespace

extern "C" {

int32_t BinaryStreamEOF(QxObject* s, int32_t) { return files::atEnd(s); }

int32_t BinaryStreamGetLength(QxObject* s, int32_t) { return files::clampToInteger(files::length(s)); }

void BinaryStreamSetLength(QxObject* s, int32_t, int32_t length) { files::setLength(s, length); }

int32_t BinaryStreamGetPosition(QxObject* s, int32_t) { return files::clampToInteger(files::position(s)); }

// Any position from 0 on, also past the end (a write there extends the file).
void BinaryStreamSetPosition(QxObject* s, int32_t, int32_t position) { files::seek(s, position); }

// Writes what is buffered and forgets what was read ahead.
void BinaryStreamFlush(QxObject* s) { files::flush(s); }

int32_t BinaryStreamReadByte(QxObject* s) {
  uint8_t b;
  return readValue(s, &b, 1) ? b : 0;
}

int32_t BinaryStreamReadShort(QxObject* s) {
  int16_t v;
  return readValue(s, &v, 2) ? v : 0;
}

int32_t BinaryStreamReadLong(QxObject* s) {
  int32_t v;
  return readValue(s, &v, 4) ? v : 0;
}

double BinaryStreamReadFloat(QxObject* s) {
  float v;
  return readValue(s, &v, 4) ? double(v) : 0.0;
}

double BinaryStreamReadDouble(QxObject* s) {
  double v;
  return readValue(s, &v, 8) ? v : 0.0;
}

// Up to count bytes. A count above 1 MB is first held to what the file
// still holds, so that a huge count asks for no more memory than that;
// smaller ones are read at once, without asking the system for the length.
QxString* BinaryStreamRead(QxObject* s, int32_t count) {
  constexpr int32_t kDirect = 1 << 20;
  if (!files::isOpen(s) || count < 1) return nullptr;
  int32_t n = count;
  if (count > kDirect) {
    int64_t left = files::length(s) - files::position(s);
    if (left <= 0) return nullptr;
    if (left < count) n = int32_t(left);
  }
  QxString* text = strings::make(nullptr, n);
  int64_t got = files::read(s, text->buffer + 1, n);
  if (got == n) return text;
  QxString* part = got > 0 ? strings::left(text, int32_t(got)) : nullptr;
  RuntimeUnlockString(text);
  return part;
}

QxString* BinaryStreamReadPString(QxObject* s) {
  uint8_t n;
  if (!readValue(s, &n, 1) || n == 0) return nullptr;
  uint8_t bytes[255];
  if (files::read(s, bytes, n) != n) return nullptr;
  return strings::make(bytes, n);
}

void BinaryStreamWriteByte(QxObject* s, int32_t v) {
  uint8_t b = uint8_t(v);
  writeValue(s, &b, 1);
}

void BinaryStreamWriteShort(QxObject* s, int32_t v) {
  int16_t h = int16_t(v);
  writeValue(s, &h, 2);
}

void BinaryStreamWriteLong(QxObject* s, int32_t v) { writeValue(s, &v, 4); }

void BinaryStreamWriteFloat(QxObject* s, double v) {
  float f = float(v);
  writeValue(s, &f, 4);
}

void BinaryStreamWriteDouble(QxObject* s, double v) { writeValue(s, &v, 8); }

void BinaryStreamWrite(QxObject* s, QxString* text) { files::write(s, strings::text(text), strings::length(text)); }

// A length byte (at most 255) and that many bytes of the text, in one write.
void BinaryStreamWritePString(QxObject* s, QxString* text) {
  uint8_t bytes[256];
  int32_t n = strings::length(text) > 255 ? 255 : strings::length(text);
  bytes[0] = uint8_t(n);
  std::memcpy(bytes + 1, strings::text(text), size_t(n));
  files::write(s, bytes, n + 1);
}

void BinaryStreamClose(QxObject* s) { files::closeStream(s); }

}  // extern "C"

namespace {

#define ACCESSOR(f) reinterpret_cast<void*>(f)
// LittleEndian has no entry point of its own: compiled code finds its
// accessors here by name.
const QxPropertyRow kProperties[] = {
    {0, "LittleEndian", "Boolean", ACCESSOR(fields::byteGetter), ACCESSOR(fields::byteSetter), kLittleEndianField},
    {0, "EOF", "Boolean", ACCESSOR(BinaryStreamEOF), nullptr, 0},
    {0, "Length", "Integer", ACCESSOR(BinaryStreamGetLength), ACCESSOR(BinaryStreamSetLength), 0},
    {0, "Position", "Integer", ACCESSOR(BinaryStreamGetPosition), ACCESSOR(BinaryStreamSetPosition), 0},
};
#undef ACCESSOR

}  // namespace

extern const QxClassBehaviour qxClass_BinaryStream = {
    nullptr, destroyBinaryStream, QX_ROWS(kProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};
