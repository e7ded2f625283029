// Whole-file reading and all-or-nothing file writing for the toolchain's
// outputs: a file is written under a temporary name beside its final place
// and renamed over it only when complete, so a failed run never leaves a
// half-written output.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qx::files {

// Reads the whole file. Returns "" or an error naming the file.
std::string readWholeFile(const std::string& path, std::vector<uint8_t>& out);

// A file written under a temporary name, made visible by commit().
// Destroying an uncommitted file removes the temporary.
class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  PendingFile(PendingFile&& other) noexcept;
  ~PendingFile();

  // Writes `bytes` to a temporary file beside `path`, with permission bits `mode`.
  std::string write(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode);
  // Renames the temporary file to its final name.
  std::string commit();

 private:
  std::string path_, temp_;
};

}  // namespace qx::files
