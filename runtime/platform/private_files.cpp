// Private folder and files through mkdtemp and open(O_EXCL | O_NOFOLLOW).
#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace qx::platform {
namespace {

// Takes the first of the two variables that holds an absolute path; a relative or empty value is
// passed over.
std::string baseFolder() {
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* v = std::getenv(var);
    if (v && v[0] == '/') return v;
  }
  return "/tmp";
}

}  // namespace

std::string makePrivateFolder() {
  std::string templ = baseFolder() + "/qx-plugins-XXXXXX";
  // mkdtemp rewrites its argument, so the template is copied into a writable, null-terminated
  // buffer.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return "";  // mkdtemp makes the folder with mode 0700
  return std::string(buf.data());
}

bool writeNewPrivateFile(const std::string& path, const uint8_t* bytes, uint32_t n) {
  // O_EXCL fails when the path exists and O_NOFOLLOW when its last part is a symbolic link, so no
  // existing file is ever written to.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) return false;
  uint32_t done = 0;
  while (done < n) {
    ssize_t w = write(fd, bytes + done, n - done);
    // A write interrupted by a signal before writing anything is tried again.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of 0 bytes has no errno, so EIO is reported.
      int e = w < 0 ? errno : EIO;
      close(fd);
      unlink(path.c_str());
      // errno is put back because close and unlink may change it.
      errno = e;
      return false;
    }
    done += static_cast<uint32_t>(w);
  }
  // A failed close also counts as failure and removes the file.
  if (close(fd) != 0) {
    int e = errno;
    unlink(path.c_str());
    errno = e;
    return false;
  }
  return true;
}

void removePrivatePath(const std::string& path) {
  // unlink fails on a folder, which rmdir then removes if it is empty.
  if (unlink(path.c_str()) != 0) rmdir(path.c_str());
}

}  // namespace qx::platform
