// The options that `qxc build` and `qxc run` share.
#include "build_options.h"

#include <cstdio>
#include <string>

#include "tool_paths.h"

namespace qxc {

// The shared options are appended after the command's own; for `run` the --debug entry is left
// out.
std::vector<Option> withBuildOptions(std::vector<Option> own, bool forRun) {
  const std::vector<Option> shared = {
      {"--runtime", "QXRT", "attach to this runtime (default: qxrt, with --debug qxrt-debug, beside qxc, else in ../lib/qx)"},
      {"--plugin", "FILE", "embed one more plug-in; a bare name is looked for beside qxc and in ../lib/qx", true},
      {"--debug", nullptr, "keep what gdb needs: EXE.debug and the script EXE.gdb (docs/debugging.md)"},
      {"--no-line-table", nullptr, "leave out the line table (exceptions then name no place)"},
      {"--no-stack-check", nullptr, "leave out the stack check on entry of each method"},
      {"-O0", nullptr, "keep loop counters in memory and check Self for nil"},
  };
  for (const Option& o : shared)
    if (!forRun || std::string(o.name) != "--debug") own.push_back(o);
  return own;
}

// Exactly one positional argument is required; otherwise the message goes to stderr and false is
// returned with `s` left unchanged.
bool readBuildSettings(const char* command, const ParsedArgs& args, BuildSettings& s) {
  if (args.positional.size() != 1) {
    std::fprintf(stderr, "qxc %s: give one FILE.qx or PROJECT.qxp (qxc help %s lists the options)\n", command,
                 command);
    return false;
  }
  s.input = args.positional[0];
  s.debug = args.has("--debug");
  // --debug attaches the runtime that keeps its own debug information too.
  s.runtime = args.value("--runtime", s.debug ? companionFile("qxrt-debug") : defaultRuntime());
  // values.at is reached only after has() confirms the option, and takes every value given for
  // --plugin.
  if (args.has("--plugin")) s.plugins = args.values.at("--plugin");
  // These three switches turn a feature off, so each setting is true unless its option is present.
  s.lineTable = !args.has("--no-line-table");
  s.stackCheck = !args.has("--no-stack-check");
  s.optimise = !args.has("-O0");
  return true;
}

}  // namespace qxc
