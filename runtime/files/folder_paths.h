// The path rules of folder items on a POSIX file system: "/" is the only
// separator and the root. A path splits into root ("/" or empty), folder
// part (up to and including the last "/" after the root) and name. Path
// texts are used as they stand: no case folding, no resolving of "." or
// "..", no removal of doubled separators.
#pragma once
#include <string>

namespace qx::paths {

struct Parts {
  std::string root, folder, name;
};

Parts split(const std::string& path);
// The folder that holds the path: "/a/b.txt" -> "/a", "/b.txt" -> "/",
// "b.txt" -> "", "/" -> "/". Separators at the end are ignored first, so
// "/a/b/" -> "/a".
std::string containingFolder(const std::string& path);
// base + "/" + name, without doubling a "/" that ends base.
std::string join(const std::string& base, const std::string& name);
// A path as seen from base: an absolute path stands as it is; anything
// else is appended to base (child mode) or replaces base's name (sibling
// mode, used to rename).
std::string resolveChild(const std::string& base, const std::string& path);
std::string resolveSibling(const std::string& base, const std::string& path);

}  // namespace qx::paths
