// Whole-file reading and all-or-nothing file writing.
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qx::files {
namespace {

// Reads errno when called, so it must run right after the failing call, before anything else can
// change errno.
std::string failure(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// Loops because a write may take only part of the bytes; a write broken by a signal is retried,
// and an error or a zero-byte write fails the whole call.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure("open", path);
  struct stat st;
  // Only regular files are read: the buffer is sized once from st_size, which is meaningful only
  // for them.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return path + " is not a regular file";
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // A short read, from an error or from reaching the end early, is reported as a failure rather
  // than as a shorter file.
  if (done != out.size()) return failure("read", path);
  return "";
}

// Clearing the source's temporary name keeps the moved-from object's destructor from deleting the
// file the new owner now holds.
PendingFile::PendingFile(PendingFile&& other) noexcept : path_(std::move(other.path_)), temp_(std::move(other.temp_)) {
  other.temp_.clear();
}

PendingFile::~PendingFile() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

// mkstemp fills in the X's of `pattern` in place; the file sits beside `path` so that commit's
// rename stays on one file system, and temp_ is set before writing so the destructor removes it if
// any later step fails.
std::string PendingFile::write(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  path_ = path;
  std::string pattern = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return failure("create a file beside", path);
  temp_ = pattern;
  bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0;
  // An error from close counts as a failed write too, since buffered data may not have been
  // stored.
  if (::close(fd) != 0) ok = false;
  if (!ok) return failure("write", temp_);
  return "";
}

std::string PendingFile::commit() {
  // rename replaces any existing file at path_; on failure temp_ is kept, so the destructor still
  // removes the temporary.
  if (::rename(temp_.c_str(), path_.c_str()) != 0) return failure("rename " + temp_ + " to", path_);
  temp_.clear();
  return "";
}

}  // namespace qx::files
