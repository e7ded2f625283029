// Where qxc finds the programs that come with it.
#include "tool_paths.h"

#include <unistd.h>

#include <climits>

namespace qxc {

std::string siblingTool(const std::string& name) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return name;
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.find_last_of('/') + 1);
  return dir + name;
}

}  // namespace qxc
