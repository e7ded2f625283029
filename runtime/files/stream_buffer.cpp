// Buffered reads and writes of a stream's file: one 64 KB buffer that
// holds what was read ahead and what is still to be written, so that small
// values cost no system call. Reads and writes go to the file by place
// (pread, pwrite), so the handle's own position never matters.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/stream_buffer.h"
#include "files/stream_file.h"

namespace qx::files {
namespace {

// The first refusal is told with the system's reason; later ones on the
// same stream are added up and told when it closes.
void reportLost(StreamFile* f, int64_t bytes, const std::string& why) {
  f->lost += bytes;
  if (f->reported) return;
  f->reported = f->lost;
  std::fprintf(stderr, "QX: %lld bytes could not be written to %s: %s.\n", static_cast<long long>(bytes),
               f->path.c_str(), why.c_str());
  std::fflush(stderr);
}

uint8_t* buffer(StreamFile* f) {
  if (!f->data) f->data = static_cast<uint8_t*>(std::malloc(kBufferSize));
  return f->data;
}

int64_t here(const StreamFile* f) { return f->base + f->pos; }

// Reads ahead from the position; false when nothing more came.
bool refill(StreamFile* f) {
  restart(f, here(f));
  int64_t got = platform::fileReadAt(f->fd, f->base, buffer(f), kBufferSize);
  f->fill = got > 0 ? int32_t(got) : 0;
  return f->fill > 0;
}

void markWritten(StreamFile* f, int32_t from, int32_t to) {
  bool clean = f->dirtyFrom >= f->dirtyTo;
  f->dirtyFrom = clean ? from : std::min(f->dirtyFrom, from);
  f->dirtyTo = clean ? to : std::max(f->dirtyTo, to);
}

// A write of a buffer's size or more goes to the file at once; the
// position moves past what the system took, as unbuffered writes did.
void writeThrough(StreamFile* f, const void* bytes, int64_t n) {
  int64_t at = here(f);
  std::string why;
  int64_t done = platform::fileWriteAt(f->fd, at, bytes, n, &why);
  if (done < 0) done = 0;
  if (done < n) reportLost(f, n - done, why);
  restart(f, at + done);
}

}  // namespace

bool writeBack(StreamFile* f) {
  if (f->dirtyFrom >= f->dirtyTo) return true;
  int64_t want = f->dirtyTo - f->dirtyFrom;
  std::string why;
  int64_t done = platform::fileWriteAt(f->fd, f->base + f->dirtyFrom, f->data + f->dirtyFrom, want, &why);
  f->dirtyFrom = f->dirtyTo = 0;
  if (done == want) return true;
  reportLost(f, want - std::max<int64_t>(done, 0), why);
  return false;
}

void restart(StreamFile* f, int64_t at) {
  writeBack(f);
  f->base = at;
  f->pos = f->fill = 0;
}

int64_t read(QxObject* stream, void* bytes, int64_t n) {
  StreamFile* f = fileOf(stream);
  if (!f || n <= 0) return 0;
  auto* out = static_cast<uint8_t*>(bytes);
  int64_t done = 0;
  while (done < n) {
    if (f->pos < f->fill) {
      int32_t k = int32_t(std::min<int64_t>(n - done, f->fill - f->pos));
      std::memcpy(out + done, f->data + f->pos, size_t(k));
      f->pos += k;
      done += k;
    } else if (n - done >= kBufferSize) {  // straight into the caller's memory
      restart(f, here(f));
      int64_t got = platform::fileReadAt(f->fd, f->base, out + done, n - done);
      if (got > 0) f->base += got, done += got;
      break;
    } else if (!refill(f)) {
      break;
    }
  }
  return done;
}

void write(QxObject* stream, const void* bytes, int64_t n) {
  StreamFile* f = fileOf(stream);
  if (!f || !f->writable || n <= 0) return;
  if (n >= kBufferSize) return writeThrough(f, bytes, n);
  if (f->pos + n > kBufferSize) restart(f, here(f));
  std::memcpy(buffer(f) + f->pos, bytes, size_t(n));
  markWritten(f, f->pos, f->pos + int32_t(n));
  f->pos += int32_t(n);
  f->fill = std::max(f->fill, f->pos);
}

int64_t position(QxObject* stream) {
  StreamFile* f = fileOf(stream);
  return f ? here(f) : 0;
}

void seek(QxObject* stream, int64_t to) {
  StreamFile* f = fileOf(stream);
  if (!f || to < 0) return;
  if (to >= f->base && to <= f->base + f->fill) f->pos = int32_t(to - f->base);
  else restart(f, to);
}

// Bytes still to be written past the file's end count.
int64_t length(QxObject* stream) {
  StreamFile* f = fileOf(stream);
  if (!f) return 0;
  int64_t onDisk = platform::fileLength(f->fd);
  return f->dirtyFrom < f->dirtyTo ? std::max(onDisk, f->base + f->dirtyTo) : onDisk;
}

void setLength(QxObject* stream, int64_t n) {
  StreamFile* f = fileOf(stream);
  if (!f || n < 0) return;
  restart(f, here(f));
  platform::fileSetLength(f->fd, n);
}

bool atEnd(QxObject* stream) {
  StreamFile* f = fileOf(stream);
  if (!f) return true;
  return f->pos >= f->fill && here(f) >= length(stream);
}

void flush(QxObject* stream) {
  if (StreamFile* f = fileOf(stream)) restart(f, here(f));
}

const uint8_t* peek(QxObject* stream, int32_t& n) {
  StreamFile* f = fileOf(stream);
  n = 0;
  if (!f || (f->pos >= f->fill && !refill(f))) return nullptr;
  n = f->fill - f->pos;
  return f->data + f->pos;
}

void skip(QxObject* stream, int32_t n) {
  if (StreamFile* f = fileOf(stream)) f->pos = std::min(f->fill, f->pos + n);
}

}  // namespace qx::files
