// Writing an image as development-mode files or attached to the runtime.
#include "image_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "atomic_file.h"
#include "elf_reader.h"
#include "runtime/loader/image_locator.h"

namespace qx::imagefile {
namespace {

// File names of the four blocks and of the optional resource table in a development folder.
constexpr const char* kCodeFile = "code1.dat";
constexpr const char* kFixupFile = "code2.dat";
constexpr const char* kDataFile = "data1.dat";
constexpr const char* kRelocationFile = "data2.dat";
constexpr const char* kResourceFile = "data3.dat";
// buildExecutable compares the first 4 bytes of this template and writes two 32-bit offsets at the
// section's start.
constexpr size_t kLocatorSize = sizeof locator::kTemplate;

uint32_t bigEndianU32(const std::vector<uint8_t>& b, size_t at) {
  // The first byte is widened before its 24-bit shift, so it is not shifted into a signed int.
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

mode_t plainFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. With umask
  // 022 the result is 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string makeFolder(const std::string& folder) {
  struct stat st;
  // An existing folder is reused as is; anything else at the path is an error.
  if (::stat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? "" : folder + " exists and is not a folder";
  // Creates only the last path component, with 0777 narrowed by the umask.
  if (::mkdir(folder.c_str(), 0777) != 0) return "cannot create the folder " + folder + ": " + std::strerror(errno);
  return "";
}

void appendBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& block) {
  // Each block is a little-endian 32-bit length followed by its bytes.
  image::appendU32(out, static_cast<uint32_t>(block.size()));
  out.insert(out.end(), block.begin(), block.end());
}

}  // namespace

std::string checkResourceTable(const std::string& name, const std::vector<uint8_t>& table) {
  if (table.size() < 4) return "resource table " + name + " is shorter than its count";
  uint64_t count = bigEndianU32(table, 0);
  // Computed in 64 bits so a huge count cannot overflow. A 20-byte table with count 2 has its data
  // at 12, so each offset must be at most 8.
  uint64_t dataStart = 4 + 4 * count;
  if (dataStart > table.size())
    return "resource table " + name + ": " + std::to_string(count) + " offsets do not fit in the file";
  for (uint64_t k = 0; k < count; k++) {
    uint32_t offset = bigEndianU32(table, 4 + 4 * k);
    // An offset equal to the data length is allowed, pointing at the end. A count of 0 passes with
    // just the 4-byte count.
    if (offset > table.size() - dataStart)
      return "resource table " + name + ": resource " + std::to_string(k + 1) + " lies outside the file";
  }
  return "";
}

std::string writeDevelopmentFiles(const std::string& folder, const image::Image& image,
                                  const std::vector<uint8_t>* resources) {
  if (auto e = makeFolder(folder); !e.empty()) return e;
  std::vector<std::pair<const char*, const std::vector<uint8_t>*>> parts = {
      {kCodeFile, &image.code}, {kFixupFile, &image.fixups}, {kDataFile, &image.data},
      {kRelocationFile, &image.relocations}};
  if (resources) parts.push_back({kResourceFile, resources});
  // Every file is written before any is renamed into place.
  std::vector<files::PendingFile> pending(parts.size());
  // A failed write returns before any commit, so none of the files is replaced.
  for (size_t i = 0; i < parts.size(); i++)
    if (auto e = pending[i].write(folder + "/" + parts[i].first, *parts[i].second, plainFileMode()); !e.empty())
      return e;
  for (auto& p : pending)
    if (auto e = p.commit(); !e.empty()) return e;
  std::string stale = folder + "/" + kResourceFile;
  // Removal comes after the commits and ignores a file that is already gone.
  if (!resources && ::unlink(stale.c_str()) != 0 && errno != ENOENT)
    return "cannot remove the old resource table " + stale + ": " + std::strerror(errno);
  return "";
}

std::string buildExecutable(const std::string& runtimeName, std::vector<uint8_t> runtime,
                            const image::Image& image, const std::vector<uint8_t>* resources,
                            std::vector<uint8_t>& out) {
  uint32_t at = 0, size = 0;
  if (auto e = elf::findSection(runtimeName, runtime, locator::kSectionName, at, size); !e.empty())
    return e + " (not a runtime that can carry an image)";
  if (size < kLocatorSize) return runtimeName + ": the locator section is shorter than 8 bytes";
  // Only the template's first 4 bytes are compared, since patching overwrites them with the image
  // offset.
  if (std::memcmp(runtime.data() + at, locator::kTemplate, 4) != 0)
    return runtimeName + ": an image is already attached (the locator no longer holds its template)";
  out = std::move(runtime);
  uint64_t imageOffset = out.size();
  for (const auto* block : {&image.code, &image.fixups, &image.data, &image.relocations}) appendBlock(out, *block);
  // The sentinel stands in when there is no resource table.
  uint64_t resourceOffset = resources ? out.size() : locator::kNoResourceTable;
  if (resources) out.insert(out.end(), resources->begin(), resources->end());
  // Keeping the size below the sentinel means a real resource offset can never equal it.
  if (out.size() >= locator::kNoResourceTable) return "the executable would exceed 4 GB";
  // The locator is patched last, because both offsets are known only after everything is appended.
  image::storeU32(out, at, static_cast<uint32_t>(imageOffset));
  image::storeU32(out, at + 4, static_cast<uint32_t>(resourceOffset));
  return "";
}

std::string attachImage(const std::string& runtimePath, const image::Image& image,
                        const std::vector<uint8_t>* resources, const std::string& output) {
  std::vector<uint8_t> runtime, exe;
  if (auto e = files::readWholeFile(runtimePath, runtime); !e.empty()) return e;
  struct stat st;
  // The runtime's mode supplies the permission bits for the output.
  if (::stat(runtimePath.c_str(), &st) != 0) return "cannot read " + runtimePath + ": " + std::strerror(errno);
  if (auto e = buildExecutable(runtimePath, std::move(runtime), image, resources, exe); !e.empty()) return e;
  files::PendingFile file;
  // Keeps the permission bits, drops setuid and setgid, and adds owner execute: 04750 becomes
  // 0750, and 0644 becomes 0744.
  if (auto e = file.write(output, exe, (st.st_mode & 07777 & ~(S_ISUID | S_ISGID)) | S_IXUSR); !e.empty()) return e;
  return file.commit();
}

}  // namespace qx::imagefile
