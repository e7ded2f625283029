// The open file behind a stream, with one 64 KB buffer for what was read
// ahead and what is still to be written. A stream keeps it in its first
// field (nil when closed); every operation on a closed stream does nothing
// and answers 0.
//
// What a stream shows is always exact: its position, the length (bytes
// still in the buffer count) and the end. A write lands in the buffer and
// reaches the file when the buffer must make room, when the stream moves
// outside it, reads past it, sets the length, flushes, closes or the
// program ends (also through an unhandled exception). A write that the
// system refuses then (disk full, file too large) is reported on stderr
// with the file's name, and the bytes not written are dropped from the
// buffer, so that Length shows what the file really holds.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "platform/file_handle.h"

namespace qx::files {

constexpr int32_t kFileField = 16;
constexpr int32_t kBufferSize = 64 << 10;

// A stream object of class id with the file opened from the path (file
// system bytes), or null when it cannot be opened. The stream's own fields
// after the file are left zero. The stream is on the exit list until it
// closes, so that the end of the program writes its buffer.
QxObject* openStream(int classId, const std::string& path, platform::OpenMode mode);
bool isOpen(QxObject* stream);
// Writes the buffer and closes the file; harmless when closed already.
void closeStream(QxObject* stream);
// Position and length clamped to the 32-bit Integer range.
int32_t clampToInteger(int64_t v);

// Up to n bytes at the position, which moves past them; the count read.
int64_t read(QxObject* stream, void* bytes, int64_t n);
// n bytes at the position, which moves past them. A stream opened for
// reading only writes nothing.
void write(QxObject* stream, const void* bytes, int64_t n);
int64_t position(QxObject* stream);  // 0 when closed
// Any position from 0 on, also past the end; a negative one is ignored.
void seek(QxObject* stream, int64_t position);
int64_t length(QxObject* stream);  // 0 when closed
// Cuts or extends the file; the position stays.
void setLength(QxObject* stream, int64_t length);
// True when closed or at or past the end.
bool atEnd(QxObject* stream);
// Writes what is buffered and forgets what was read ahead, so that the
// next read sees what other streams on the file have written.
void flush(QxObject* stream);

// The unread bytes in the buffer from the position, reading ahead when
// there are none; null (n = 0) at the end. skip moves past n of them.
const uint8_t* peek(QxObject* stream, int32_t& n);
void skip(QxObject* stream, int32_t n);

}  // namespace qx::files
