// `qxc entry-points [--runtime QXRT]`: asks a runtime which of its entry
// points are implemented and prints the listing it gives.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "command.h"
#include "tool_paths.h"

namespace {

int entryPoints(const std::vector<std::string>& args) {
  std::string runtime = qxc::siblingTool("qxrt");
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "--runtime" && i + 1 < args.size()) {
      runtime = args[++i];
    } else {
      std::fprintf(stderr, "qxc entry-points: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (access(runtime.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "qxc entry-points: no runtime at %s (give --runtime PATH)\n", runtime.c_str());
    return 1;
  }
  execl(runtime.c_str(), runtime.c_str(), "--qx-entry-points", static_cast<char*>(nullptr));
  std::perror("qxc entry-points: cannot run the runtime");
  return 1;
}

}  // namespace

QXC_COMMAND("entry-points", "entry-points [--runtime QXRT]   list the runtime's entry points", entryPoints);
