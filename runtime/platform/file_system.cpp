// The file system through POSIX: stat/statx, readdir, renameat2, a copy
// through read and write, chmod and utimensat.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qx::platform {
namespace {

// All three write bits: a file counts as writable when any one of them is set.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The birth time when the kernel and file system report one.
bool birthTime(const char* path, FileTime* out) {
#ifdef SYS_statx
  struct statx sx;
  // Calls statx by its syscall number with flags 0, which follows links as stat does. The returned
  // mask tells whether the file system actually filled in the birth time.
  if (syscall(SYS_statx, AT_FDCWD, path, 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME)) return false;
  *out = {int64_t(sx.stx_btime.tv_sec), int32_t(sx.stx_btime.tv_nsec)};
  return true;
#else
  // Without statx, fileInfo falls back on the status-change time.
  return false;
#endif
}

bool writeAll(int fd, const char* p, ssize_t n) {
  while (n > 0) {
    ssize_t k = write(fd, p, size_t(n));
    if (k < 0 && errno == EINTR) continue;
    // A write that returns 0 also fails, so the loop cannot spin without progress.
    if (k <= 0) return false;
    p += k;
    n -= k;
  }
  return true;
}

bool copyBytes(int in, int out) {
  // One static 64 KiB buffer, kept off the stack.
  static char buffer[64 * 1024];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A read of 0 is the end of the source, which means the copy succeeded.
    if (n == 0) return true;
    if (!writeAll(out, buffer, n)) return false;
  }
}

std::string withoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

bool fileInfo(const char* path, FileInfo* out) {
  struct stat st;
  // stat follows links, so a dangling link fails here.
  if (stat(path, &st) != 0) return false;
  out->directory = S_ISDIR(st.st_mode);
  out->writable = (st.st_mode & kWriteBits) != 0;
  out->size = out->directory ? 0 : uint64_t(st.st_size);
  out->modified = {int64_t(st.st_mtim.tv_sec), int32_t(st.st_mtim.tv_nsec)};
  // Without a birth time, st_ctim, the last status change, stands in.
  if (!birthTime(path, &out->created)) out->created = {int64_t(st.st_ctim.tv_sec), int32_t(st.st_ctim.tv_nsec)};
  return true;
}

bool listFolder(const char* path, std::vector<std::string>* names) {
  names->clear();
  DIR* d = opendir(path);
  if (!d) return false;
  while (struct dirent* e = readdir(d)) names->emplace_back(e->d_name);
  closedir(d);
  std::sort(names->begin(), names->end());
  return true;
}

bool removeFile(const char* path) { return unlink(path) == 0; }

bool makeFolder(const char* path) { return mkdir(path, 0777) == 0; }

bool moveNoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
  if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1 /* RENAME_NOREPLACE */) == 0) return true;
  // ENOSYS (no such call) and EINVAL (the flag is not supported here) fall through to the linking
  // route; any other error is a real failure.
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // Without the flag: a hard link refuses an existing target; folders,
  // which cannot be linked, are checked first.
  struct stat st;
  // lstat, so that a dangling link at the target also counts as existing.
  if (lstat(to, &st) == 0) return false;
  // When the source cannot be unlinked, the new link is removed again and the move fails. Folders
  // cannot be linked and go on to rename.
  if (link(from, to) == 0) return unlink(from) == 0 || (unlink(to), false);
  return rename(from, to) == 0;
}

bool copyFile(const char* from, const char* to) {
  int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat src, dst;
  bool ok = fstat(in, &src) == 0 && S_ISREG(src.st_mode);
  // The same device and inode means the same file; opening it with O_TRUNC below would empty the
  // source.
  if (ok && stat(to, &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) ok = false;
  // The creation mode applies only to a new file; fchmod below sets the mode of a target that
  // already exists.
  int out = ok ? open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, src.st_mode & 07777) : -1;
  if (out >= 0) {
    ok = copyBytes(in, out);
    fchmod(out, src.st_mode & 07777);
    // Copies both the access time and the modification time of the source.
    struct timespec times[2] = {src.st_atim, src.st_mtim};
    futimens(out, times);
    // The result of close counts too, since write errors can surface only when the file is closed.
    ok = close(out) == 0 && ok;
  } else {
    ok = false;
  }
  close(in);
  return ok;
}

bool setWritable(const char* path, bool writable) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  // Adding always gives the owner write access, and gives group or others write access only where
  // they can read. So 0444 gives 0666, 0400 gives 0600, and removing turns 0664 into 0444.
  mode = writable ? mode | (S_IWUSR | ((mode & S_IRGRP) ? S_IWGRP : 0) | ((mode & S_IROTH) ? S_IWOTH : 0))
                  : mode & ~kWriteBits;
  return chmod(path, mode) == 0;
}

bool setModifiedTime(const char* path, const FileTime& t) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = time_t(t.seconds);
  times[1].tv_nsec = t.nanoseconds;
  return utimensat(AT_FDCWD, path, times, 0) == 0;
}

std::string executableFolder() {
  std::string buffer(256, '\0');
  for (;;) {
    // readlink writes no terminator and truncates silently; n equal to the buffer size may mean
    // truncation, so the buffer is doubled (256, 512, ...) and the call is tried again.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return currentFolder();
    if (size_t(n) < buffer.size()) {
      buffer.resize(size_t(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  size_t slash = buffer.rfind('/');
  // The root keeps its slash: "/app" gives "/", and "/usr/bin/x" gives "/usr/bin".
  return slash == std::string::npos ? currentFolder() : slash == 0 ? "/" : buffer.substr(0, slash);
}

std::string currentFolder() {
  // getcwd with a null buffer and size 0 allocates the string, which free releases below.
  char* p = getcwd(nullptr, 0);
  if (!p) return "/";
  std::string s(p);
  std::free(p);
  return withoutTrailingSlash(s);
}

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return withoutTrailingSlash(home);
  struct passwd* pw = getpwuid(getuid());
  // Used only when HOME is unset or empty.
  return pw && pw->pw_dir ? withoutTrailingSlash(pw->pw_dir) : "";
}

std::vector<std::string> mountPoints() {
  // "/" is listed first whatever the mount table holds.
  std::vector<std::string> points{"/"};
  // The "e" in the mode opens the file close-on-exec.
  FILE* f = std::fopen("/proc/self/mounts", "re");
  if (!f) return points;
  char device[4096], point[4096];
  // Reads the device and the mount point and skips the rest of the line; the widths keep each
  // field inside its 4096-byte array.
  while (std::fscanf(f, "%4095s %4095s %*[^\n]", device, point) == 2) {
    std::string p;
    for (const char* c = point; *c; c++) {  // the file writes blanks as octal escapes
      if (c[0] == '\\' && c[1] >= '0' && c[1] <= '3' && c[2] && c[3]) {
        // Three octal digits make one byte: "\040" gives 0*64 + 4*8 + 0 = 32, a space.
        p += char((c[1] - '0') * 64 + (c[2] - '0') * 8 + (c[3] - '0'));
        c += 3;
      } else {
        p += *c;
      }
    }
    bool disk = std::strncmp(device, "/dev/", 5) == 0;  // not proc, sysfs, tmpfs...
    // A mount point mounted more than once is listed only once.
    if (disk && std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
  }
  std::fclose(f);
  return points;
}

}  // namespace qx::platform
