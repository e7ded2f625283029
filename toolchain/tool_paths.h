// Where qxc finds what comes with it: the runtime and the plug-ins. qxc
// looks in its own folder (the build's bin/ folder) and then in ../lib/qx
// beside it (an installation into PREFIX/bin and PREFIX/lib/qx), so a qxc
// copied or installed together with its runtime needs no options.
#pragma once
#include <string>
#include <vector>

namespace qxc {

// The folder that holds the running qxc, with a trailing '/'.
std::string ownFolder();

// The folders searched for the runtime and plug-ins, in order.
std::vector<std::string> companionFolders();

// Path of the companion file `name` (for instance "qxrt" or "mavrol.so"):
// the first of companionFolders() that holds it, or, when none does, the
// path it would have in the first (so that an error can name it).
std::string companionFile(const std::string& name);

// The runtime qxc attaches images to and asks for its entry points.
inline std::string defaultRuntime() { return companionFile("qxrt"); }

// A plug-in named on the command line: the path as given when that file
// exists or names a folder, otherwise the companion file of that name.
std::string pluginPath(const std::string& given);

}  // namespace qxc
