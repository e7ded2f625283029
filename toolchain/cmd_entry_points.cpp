// `qxc entry-points [--runtime QXRT]`: asks a runtime which of its entry
// points are implemented and prints the listing it gives.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "command.h"
#include "tool_paths.h"

namespace {

int entryPoints(const qxc::ParsedArgs& args) {
  if (!args.positional.empty()) {
    std::fprintf(stderr, "qxc entry-points: unexpected argument '%s'\n", args.positional[0].c_str());
    return 2;
  }
  std::string runtime = args.value("--runtime", qxc::defaultRuntime());
  if (access(runtime.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "qxc entry-points: no runtime at %s (give --runtime PATH)\n", runtime.c_str());
    return 1;
  }
  execl(runtime.c_str(), runtime.c_str(), "--qx-entry-points", static_cast<char*>(nullptr));
  std::perror("qxc entry-points: cannot run the runtime");
  return 1;
}

}  // namespace

QXC_COMMAND(entryPoints, "entry-points", "[--runtime QXRT]", "list the runtime's entry points and which are implemented",
            {
                {"--runtime", "QXRT", "ask this runtime (default: qxrt beside qxc, else in ../lib/qx)"},
            });
