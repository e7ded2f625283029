// Print targets: a file named by QX_PRINT_FILE, or lpr found on PATH and
// started without a shell.
#include "platform/print_spooler.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process_spawn.h"

namespace qx::platform {
namespace {

// Splits PATH at ':' and checks each folder for an executable program; an unset PATH is searched
// as "/usr/bin:/bin".
bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= lets the part after the last ':' be checked; a trailing ':' leaves an empty part, which
  // is skipped, and start then passes the end.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

PrintTarget printTarget() {
  PrintTarget t;
  // An empty QX_PRINT_FILE counts as unset; a named file is preferred over lpr.
  if (const char* file = std::getenv("QX_PRINT_FILE"); file && *file) {
    t.available = true;
    t.file = file;
    t.description = std::string("File ") + file;
  } else if (onPath("lpr")) {
    t.available = true;
    t.description = "The system's default printer";
  }
  // With neither, available stays false and both strings stay empty.
  return t;
}

bool spoolFile(std::string& path, std::string& error) {
  const char* dir = std::getenv("TMPDIR");
  // mkstemp replaces the XXXXXX in place, so the pattern becomes the path.
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/qx-print-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Only the path is kept; the document is written into the empty file later.
  close(fd);
  path = pattern;
  return true;
}

bool spoolDocument(const std::string& path, int32_t copies, std::string& error) {
  // A count below 1 is sent as 1.
  std::string count = std::to_string(copies < 1 ? 1 : copies);
  // -# sets the copies, -r has lpr remove the file and -T names the job.
  const char* argv[] = {"lpr", "-#", count.c_str(), "-r", "-T", "Document", path.c_str(), nullptr};
  if (spawnDetached("lpr", argv)) return true;
  // The file is removed here because lpr never ran to remove it.
  unlink(path.c_str());
  error = "lpr could not be started";
  return false;
}

}  // namespace qx::platform
