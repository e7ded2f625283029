// The file object of a stream and its buffer, shared by opening and closing
// (stream_file.cpp) and the buffered reads and writes (stream_buffer.cpp).
// Only the files layer includes this.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"

namespace qx::files {

// The buffer holds the file's bytes from base on: [0, fill) are valid (read
// from the file or written by the stream), [dirtyFrom, dirtyTo) are still to
// be written, and the stream's position is base + pos, pos <= fill.
struct StreamFile {
  int fd = -1;
  bool writable = false;
  int64_t base = 0;
  int32_t pos = 0;
  int32_t fill = 0;
  int32_t dirtyFrom = 0;
  int32_t dirtyTo = 0;
  int64_t lost = 0;      // bytes the system refused, in all
  int64_t reported = 0;  // of them, told on stderr already
  std::string path;
  uint8_t* data = nullptr;  // made at the first read or write
};

inline StreamFile* fileOf(QxObject* stream) {
  return stream ? qx::objects::field<StreamFile*>(stream, 16) : nullptr;
}

// Writes the bytes still to be written, reporting what the system refused;
// false then.
bool writeBack(StreamFile* f);
// Writes back, then empties the buffer at the place given.
void restart(StreamFile* f, int64_t at);

}  // namespace qx::files
