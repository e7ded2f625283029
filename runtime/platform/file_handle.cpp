// Open files through POSIX descriptors (open, read, write, pread, pwrite,
// lseek, fstat, ftruncate).
#include "platform/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qx::platform {
namespace {

bool gLastOpenMissing = false;

// Only regular files and devices are opened: a descriptor that names a
// folder, a named pipe or a socket is closed again. It was opened without
// waiting (a named pipe would wait for a writer); later reads and writes
// wait as usual.
int refuseNonFiles(int fd) {
  struct stat st;
  if (fd < 0) return fd;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int fileOpen(const char* path, OpenMode mode) {
  int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::ReadWrite ? O_RDWR : O_RDWR | O_CREAT | O_TRUNC;
  int fd;
  do fd = open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  gLastOpenMissing = fd < 0 && errno == ENOENT;
  return refuseNonFiles(fd);
}

bool fileOpenFailedMissing() { return gLastOpenMissing; }

int64_t fileRead(int fd, void* buffer, int64_t count) {
  if (fd < 0 || count < 0) return -1;
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {  // a pipe or a signal may give less than asked
    ssize_t n = read(fd, p + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t fileWrite(int fd, const void* buffer, int64_t count) {
  if (fd < 0 || count < 0) return -1;
  const auto* p = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = write(fd, p + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done ? done : -1;
    done += n;
  }
  return done;
}

int64_t fileReadAt(int fd, int64_t position, void* buffer, int64_t count) {
  if (fd < 0 || count < 0 || position < 0) return -1;
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, p + done, size_t(count - done), off_t(position + done));
    if (n < 0 && errno == ESPIPE) return fileRead(fd, buffer, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t fileWriteAt(int fd, int64_t position, const void* buffer, int64_t count, std::string* why) {
  if (fd < 0 || count < 0 || position < 0) return -1;
  const auto* p = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(fd, p + done, size_t(count - done), off_t(position + done));
    if (n < 0 && errno == ESPIPE) return fileWrite(fd, buffer, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (why) *why = n < 0 ? std::strerror(errno) : "nothing was written";
      return done ? done : -1;
    }
    done += n;
  }
  return done;
}

bool fileSeek(int fd, int64_t position) { return fd >= 0 && position >= 0 && lseek(fd, off_t(position), SEEK_SET) >= 0; }

int64_t filePosition(int fd) { return fd < 0 ? -1 : int64_t(lseek(fd, 0, SEEK_CUR)); }

int64_t fileLength(int fd) {
  struct stat st;
  return fd >= 0 && fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

bool fileSetLength(int fd, int64_t length) { return fd >= 0 && length >= 0 && ftruncate(fd, off_t(length)) == 0; }

void fileClose(int fd) {
  if (fd >= 0) close(fd);
}

}  // namespace qx::platform
