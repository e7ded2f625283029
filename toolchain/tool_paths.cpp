// Where qxc finds what comes with it: its own folder, then ../lib/qx.
#include "tool_paths.h"

#include <unistd.h>

#include <climits>

namespace qxc {

std::string ownFolder() {
  char self[PATH_MAX];
  // readlink adds no terminator, so the string takes its length from n; on failure "./" is
  // returned.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "./";
  std::string dir(self, static_cast<size_t>(n));
  // Keeps everything through the last '/', so "/opt/qx/bin/qxc" becomes "/opt/qx/bin/".
  dir.erase(dir.find_last_of('/') + 1);
  return dir;
}

std::vector<std::string> companionFolders() {
  std::string own = ownFolder();
  return {own, own + "../lib/qx/"};
}

std::string companionFile(const std::string& name) {
  std::vector<std::string> folders = companionFolders();
  for (const std::string& f : folders)
    if (access((f + name).c_str(), F_OK) == 0) return f + name;
  return folders.front() + name;
}

std::string pluginPath(const std::string& given) {
  // A name containing '/' or a file existing in the current folder is used as given; only a bare
  // name not found there, such as "mavrol.so", is looked up in the companion folders.
  if (given.find('/') != std::string::npos || access(given.c_str(), F_OK) == 0) return given;
  return companionFile(given);
}

}  // namespace qxc
