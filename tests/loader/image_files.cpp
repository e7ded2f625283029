// Test helpers for loader tests: image files, attaching and running.
#include "image_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "test_environment.h"

namespace qx::test {

namespace {

// Reads a little-endian value with no bounds check. The caller must make sure at + 3 is inside b.
uint32_t u32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Writes a little-endian value into bytes that must already exist.
void putU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

// A missing or unreadable file gives an empty vector.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The ASSERT can only end this helper, not the test that called it.
void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file holds four blocks, each led by a 4-byte little-endian length. A missing length prefix
// records a failure and leaves the remaining blocks empty. Any bytes left after the fourth block
// are a failure too.
TestImage loadTestImage(const std::string& name) {
  Bytes raw = readFile(std::string(QX_LOADER_IMAGE_DIR) + "/" + name + ".img");
  TestImage image;
  size_t pos = 0;
  for (Bytes& block : image.block) {
    EXPECT_LE(pos + 4, raw.size()) << name;
    if (pos + 4 > raw.size()) break;
    uint32_t n = u32(raw, pos);
    pos += 4;
    block.assign(raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  }
  EXPECT_EQ(pos, raw.size()) << name << ": bytes after the image";
  return image;
}

// Writes the same layout that loadTestImage reads, in block order.
Bytes rawImage(const TestImage& image) {
  Bytes out;
  for (const Bytes& block : image.block) {
    uint32_t n = uint32_t(block.size());
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// Blocks 0 to 3 go to code1, code2, data1 and data2, in that order.
void writeDevelopmentFiles(const TestImage& image, const std::string& folder) {
  const char* names[4] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
  for (int k = 0; k < 4; k++) writeFile(folder + "/" + names[k], image.block[k]);
}

// Accepts only ELF32 input, checked by the magic bytes followed by class byte 1. It reads the
// section table offset, entry size, count and name-table index at 32, 46, 48 and 50, then uses
// each section's offset (+16) and size (+20). Only a section exactly 8 bytes long counts, matching
// the two words attachImage writes. 0 means absent, since offset 0 is the ELF header itself.
uint32_t locatorFileOffset(const Bytes& elf) {
  if (elf.size() < 52 || std::memcmp(elf.data(), "\x7f" "ELF\x01", 5) != 0) return 0;
  uint32_t shoff = u32(elf, 32);
  uint16_t shentsize = u16(elf, 46), shnum = u16(elf, 48), shstrndx = u16(elf, 50);
  if (shoff + size_t(shnum) * shentsize > elf.size() || shstrndx >= shnum) return 0;
  uint32_t strtab = u32(elf, shoff + size_t(shstrndx) * shentsize + 16);
  for (uint16_t i = 0; i < shnum; i++) {
    size_t sh = shoff + size_t(i) * shentsize;
    const char* name = reinterpret_cast<const char*>(elf.data() + strtab + u32(elf, sh));
    if (std::strcmp(name, ".qxlocator") == 0 && u32(elf, sh + 20) == 8) return u32(elf, sh + 16);
  }
  return 0;
}

// If QX_BIN_DIR is unset, the path is "/qxrt".
std::string runtimePath() {
  const char* bin = std::getenv("QX_BIN_DIR");
  return std::string(bin ? bin : "") + "/qxrt";
}

uint32_t runtimeSize() { return uint32_t(readFile(runtimePath()).size()); }

// The image offset is the runtime's size plus the adjustment, so the default of 0 points just past
// the runtime's bytes, where tail begins. The locator's first word receives the image offset and
// its second the resource-table offset. The file is then marked executable so that runIn can start
// it.
void attachImage(const std::string& exe, const Bytes& tail, uint32_t resourceTableOffset, int64_t imageOffsetAdjust) {
  Bytes file = readFile(runtimePath());
  uint32_t at = locatorFileOffset(file);
  ASSERT_NE(at, 0u) << "no locator section in " << runtimePath();
  uint32_t imageOffset = uint32_t(int64_t(file.size()) + imageOffsetAdjust);
  putU32(file, at, imageOffset);
  putU32(file, at + 4, resourceTableOffset);
  file.insert(file.end(), tail.begin(), tail.end());
  writeFile(exe, file);
  ASSERT_EQ(chmod(exe.c_str(), 0755), 0);
}

RunResult runIn(const std::string& folder, const std::string& program) {
  std::string cmd = "cd '" + folder + "' && env -u DISPLAY " + i386Launcher() + "'" + program + "' >stdout.txt 2>stderr.txt";
  int rc = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
  r.out = readText(folder + "/stdout.txt");
  r.err = readText(folder + "/stderr.txt");
  r.trace = readText(folder + "/trace.log");
  return r;
}

}  // namespace qx::test
