// Binary stream reads and writes of a 100 MB file against fread/fwrite with
// the same sizes, side by side in the same run. Both sides buffer (the
// streams through their own 64 KB buffer); the 1- and 4-byte rounds run
// over 1 MB, as they did while streams made one call per value, so that
// figures stay comparable. The file lives in the temporary
// folder and is removed at the end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

extern "C" {
QxObject* RuntimeGetFolderItem(QxString* path);
QxObject* FolderItemOpenBinaryFile(QxObject* item, int32_t readWrite);
QxObject* FolderItemCreateBinaryFile(QxObject* item, QxString* type);
QxString* BinaryStreamRead(QxObject* s, int32_t count);
int32_t BinaryStreamReadByte(QxObject* s);
int32_t BinaryStreamReadLong(QxObject* s);
void BinaryStreamWrite(QxObject* s, QxString* text);
void BinaryStreamWriteByte(QxObject* s, int32_t v);
void BinaryStreamWriteLong(QxObject* s, int32_t v);
void BinaryStreamClose(QxObject* s);
}

namespace {

constexpr int64_t kFileBytes = 100 << 20;
constexpr int64_t kSmallBytes = 1 << 20;
constexpr int32_t kBlock = 64 << 10;

std::string gPath;
QxObject* gItem = nullptr;

QxObject* openStream(bool write) {
  return write ? FolderItemCreateBinaryFile(gItem, nullptr) : FolderItemOpenBinaryFile(gItem, 0);
}

void release(QxObject* s) {
  BinaryStreamClose(s);
  qx::objects::release(s);
}

// Reads `bytes` in reads of `width` through a stream; the sum keeps the
// reads from being optimised away.
int64_t streamRead(int width, int64_t bytes) {
  QxObject* s = openStream(false);
  int64_t sum = 0;
  for (int64_t done = 0; done < bytes; done += width) {
    if (width == 1) sum += BinaryStreamReadByte(s);
    else if (width == 4) sum += BinaryStreamReadLong(s);
    else {
      QxString* t = BinaryStreamRead(s, width);
      sum += qx::strings::length(t);
      RuntimeUnlockString(t);
    }
  }
  release(s);
  return sum;
}

int64_t stdioRead(int width, int64_t bytes) {
  FILE* f = std::fopen(gPath.c_str(), "rb");
  std::vector<char> buffer(static_cast<size_t>(width));
  int64_t sum = 0;
  for (int64_t done = 0; done < bytes; done += width) sum += int64_t(std::fread(buffer.data(), 1, size_t(width), f));
  std::fclose(f);
  return sum;
}

void streamWrite(int width, int64_t bytes) {
  QxObject* s = openStream(true);
  std::string block(size_t(kBlock), 'q');
  QxString* text = qx::strings::make(block.data(), kBlock);
  for (int64_t done = 0; done < bytes; done += width) {
    if (width == 1) BinaryStreamWriteByte(s, int32_t(done));
    else if (width == 4) BinaryStreamWriteLong(s, int32_t(done));
    else BinaryStreamWrite(s, text);
  }
  RuntimeUnlockString(text);
  release(s);
}

void stdioWrite(int width, int64_t bytes) {
  FILE* f = std::fopen(gPath.c_str(), "wb");
  std::vector<char> buffer(static_cast<size_t>(width), 'q');
  for (int64_t done = 0; done < bytes; done += width) std::fwrite(buffer.data(), 1, size_t(width), f);
  std::fclose(f);
}

void compare(const char* what, int width, int64_t bytes, bool write) {
  double ours, libc;
  if (write) {
    qxbench::bestPair(2, [&] { streamWrite(width, bytes); }, [&] { stdioWrite(width, bytes); }, ours, libc);
  } else {
    volatile int64_t sink = 0;
    qxbench::bestPair(2, [&] { sink = sink + streamRead(width, bytes); }, [&] { sink = sink + stdioRead(width, bytes); },
                      ours, libc);
  }
  qxbench::report(what, ours, libc, write ? "fwrite" : "fread");
}

}  // namespace

int main() {
  qx::runtime_classes::buildAll();
  const char* tmp = std::getenv("TMPDIR");
  gPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx-bench-" + std::to_string(getpid()) + ".bin";
  QxString* path = qx::strings::make(gPath.data(), int32_t(gPath.size()));
  gItem = RuntimeGetFolderItem(path);
  RuntimeUnlockString(path);

  compare("write 100 MB in 64 KB writes", kBlock, kFileBytes, true);
  compare("read 100 MB in 64 KB reads", kBlock, kFileBytes, false);
  compare("read the first 1 MB in 4-byte reads (ReadLong)", 4, kSmallBytes, false);
  compare("read the first 1 MB in 1-byte reads (ReadByte)", 1, kSmallBytes, false);
  std::printf("  -> goal: every round within 1.5x of stdio\n");
  compare("write 1 MB in 4-byte writes (WriteLong)", 4, kSmallBytes, true);
  compare("write 1 MB in 1-byte writes (WriteByte)", 1, kSmallBytes, true);

  qx::objects::release(gItem);
  std::remove(gPath.c_str());
  return 0;
}
