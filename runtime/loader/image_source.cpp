// The image reader. Every open, seek and read is checked, and a block length
// is compared with what the file still holds before anything is allocated.
#include "loader/image_source.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "loader/image_format.h"
#include "loader/image_locator.h"
#include "platform/code_memory.h"
#include "platform/own_executable.h"

namespace qx::image {

// Indexed by BlockIndex; used only in failure messages.
const char* const kBlockNames[4] = {"code block", "code fixup block", "data block", "data relocation block"};
// In block order, so file k fills block[k].
const char* const kDevelopmentFiles[4] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};

namespace {

struct Failure {
  char* text;
  size_t size;
  // The format check counts the hidden this pointer as argument 1, hence 2 and 3.
  bool operator()(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};

// Always returns false, so every caller writes "return fail(...)".
bool Failure::operator()(const char* fmt, ...) {
  int n = std::snprintf(text, size, "The application could not be loaded because ");
  va_list args;
  va_start(args, fmt);
  // The details are appended only when the fixed prefix fit whole into the buffer.
  if (n >= 0 && size_t(n) < size) std::vsnprintf(text + n, size - n, fmt, args);
  va_end(args);
  return false;
}

// The code block goes into writable code memory; any other index, including -1 for the resource
// table, gets heap memory, at least 1 byte so an empty block still gets a non-null pointer.
uint8_t* allocateBlock(int k, uint32_t n) {
  if (k == kCode) return qx::platform::allocateCodeMemory(n);
  return static_cast<uint8_t*>(std::malloc(n ? n : 1));
}

// Opens a file and measures it; size < 0 when it cannot be measured.
FILE* openMeasured(const char* path, long* size) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return nullptr;
  *size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) *size = std::ftell(f);
  // A failed seek to the end, a failed ftell or a failed rewind all leave size at -1.
  if (*size < 0 || std::fseek(f, 0, SEEK_SET) != 0) *size = -1;
  return f;
}

bool readAt(FILE* f, long at, uint8_t* p, uint32_t n) {
  return std::fseek(f, at, SEEK_SET) == 0 && std::fread(p, 1, n, f) == n;
}

// Reads a whole development-mode file into a new block.
bool readWholeFile(const char* path, int k, uint8_t** out, uint32_t* length, Failure& fail) {
  long size;
  FILE* f = openMeasured(path, &size);
  if (!f) return fail("the file %s could not be opened.", path);
  // A file too large for a 32-bit block length is reported as unreadable.
  bool ok = size >= 0 && uint64_t(size) <= 0xFFFFFFFFu;
  uint8_t* p = ok ? allocateBlock(k, uint32_t(size)) : nullptr;
  // An empty file reads 0 of 0 bytes and succeeds.
  ok = p && readAt(f, 0, p, uint32_t(size));
  std::fclose(f);
  if (!ok) return fail("the file %s could not be read.", path);
  *out = p;
  *length = uint32_t(size);
  return true;
}

bool readDevelopmentFiles(ImageFiles* out, Failure& fail) {
  for (int k = 0; k < 4; k++)
    if (!readWholeFile(kDevelopmentFiles[k], k, &out->block[k], &out->length[k], fail)) return false;
  FILE* probe = std::fopen(kDevelopmentResourceFile, "rb");
  // Only a missing data3.dat means no resource table; any other failure to open it is passed on so
  // readWholeFile reports it.
  if (!probe && errno == ENOENT) return true;  // no resource table
  if (probe) std::fclose(probe);
  return readWholeFile(kDevelopmentResourceFile, -1, &out->resources, &out->resourceLength, fail);
}

bool readAttachedBlocks(FILE* f, long size, uint32_t imageOffset, ImageFiles* out, Failure& fail) {
  // Widened to 64 bits so the comparison cannot overflow on either side.
  if (uint64_t(imageOffset) > uint64_t(size)) return fail("its image offset %u lies past the end of its file.", imageOffset);
  long pos = long(imageOffset);
  for (int k = 0; k < 4; k++) {
    uint8_t word[4];
    // Each block is a u32 length followed by that many bytes, back to back; pos never exceeds
    // size, so size - pos is not negative.
    if (size - pos < 4) return fail("its image is cut short: the length of the %s lies past the end of the file.", kBlockNames[k]);
    if (!readAt(f, pos, word, 4)) return fail("its image could not be read from %s.", qx::platform::ownExecutablePath());
    uint32_t n = readU32(word);
    pos += 4;
    // The length is checked against what the file still holds before anything is allocated, so a
    // damaged length cannot ask for gigabytes.
    if (uint64_t(n) > uint64_t(size - pos))
      return fail("its image is cut short: the %s (%u bytes) runs past the end of the file.", kBlockNames[k], n);
    out->block[k] = allocateBlock(k, n);
    out->length[k] = n;
    if (!out->block[k]) return fail("there is not enough memory for its %s (%u bytes).", kBlockNames[k], n);
    if (!readAt(f, pos, out->block[k], n)) return fail("its image could not be read from %s.", qx::platform::ownExecutablePath());
    // With a code block of 10 bytes at image offset 100, its bytes lie at 104 to 113 and the fixup
    // block's length is read at 114.
    pos += long(n);
  }
  return true;
}

bool readAttachedResources(FILE* f, long size, uint32_t offset, ImageFiles* out, Failure& fail) {
  if (offset == qx::locator::kNoResourceTable) return true;
  // The table runs from its offset to the end of the file: a 1,000-byte file with offset 900 gives
  // a 100-byte table.
  if (uint64_t(offset) >= uint64_t(size)) return fail("its resource table offset %u lies past the end of its file.", offset);
  uint32_t n = uint32_t(size - long(offset));
  out->resources = allocateBlock(-1, n);
  out->resourceLength = n;
  if (!out->resources || !readAt(f, long(offset), out->resources, n))
    return fail("its resource table could not be read from %s.", qx::platform::ownExecutablePath());
  return true;
}

bool readAttached(const qx::locator::Location& where, ImageFiles* out, Failure& fail) {
  const char* path = qx::platform::ownExecutablePath();
  long size;
  FILE* f = openMeasured(path, &size);
  if (!f) return fail("its own file %s could not be opened.", path);
  // The blocks are read first and the resources only when all four succeeded; an unmeasurable file
  // fails without reading anything.
  bool ok = size >= 0 ? readAttachedBlocks(f, size, where.imageOffset, out, fail) &&
                            readAttachedResources(f, size, where.resourceTableOffset, out, fail)
                      : fail("the size of its own file %s could not be found.", path);
  // The file is closed on every path, success or failure.
  std::fclose(f);
  return ok;
}

}  // namespace

bool readImageFiles(const qx::locator::Location& where, ImageFiles* out, char* message, size_t size) {
  *out = ImageFiles{};
  Failure fail{message, size};
  // The locator's attached flag alone chooses between the executable and the development files.
  return where.attached ? readAttached(where, out, fail) : readDevelopmentFiles(out, fail);
}

}  // namespace qx::image
