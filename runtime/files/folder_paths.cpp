// Splitting, joining and resolving folder-item paths.
#include "files/folder_paths.h"

namespace qx::paths {

// "/a/b.txt" splits into "/", "a/", "b.txt", and "/" into "/", "", "". The slash < start test
// treats the root "/" as having no folder part, so "/x" gives the name "x".
Parts split(const std::string& path) {
  Parts p;
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    p.root = "/";
    start = 1;
  }
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash < start) {
    p.name = path.substr(start);
  } else {
    p.folder = path.substr(start, slash + 1 - start);
    p.name = path.substr(slash + 1);
  }
  return p;
}

std::string containingFolder(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') end--;
  Parts p = split(path.substr(0, end));
  if (p.folder.empty()) return p.root;
  std::string folder = p.root + p.folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string join(const std::string& base, const std::string& name) {
  // With an empty base the name stays relative instead of gaining a leading "/".
  if (base.empty()) return name;
  if (!base.empty() && base.back() == '/') return base + name;
  return base + "/" + name;
}

std::string resolveChild(const std::string& base, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return join(base, path);
}

std::string resolveSibling(const std::string& base, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  Parts b = split(base);
  // With base "/a/b.txt", the path "c.txt" gives "/a/c.txt" and "d/c.txt" gives "/a/d/c.txt".
  return b.root + b.folder + path;
}

}  // namespace qx::paths
