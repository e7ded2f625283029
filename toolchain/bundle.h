// Bundling an application: the libraries its executable needs that are not
// part of a base system (base_libraries.def) are copied into one folder,
// which the runtime searches first (its DT_RPATH is $ORIGIN/lib).
#pragma once
#include <string>
#include <vector>

namespace qx::bundle {

// Copies into `libDir` (made when missing) every non-base library that the
// i386 `executable` needs, and the libraries those need in turn, found in
// the system's i386 library folders. `copied` receives their sonames.
// Returns "" or an error naming the library that is missing or unreadable.
std::string copyLibraries(const std::string& executable, const std::string& libDir,
                          std::vector<std::string>& copied);

}  // namespace qx::bundle
