// qxc: the QX toolchain driver. `qxc COMMAND ARGS...`; `qxc help` lists the
// commands with every option, `qxc help COMMAND` one command's, and
// `qxc --version` the project's version.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "qx_version.h"

static int usage(FILE* out) {
  std::fprintf(out, "usage: qxc COMMAND [ARGS...]\n\n");
  std::fprintf(out, "usage: qxc --version\n  print the version of QX\n\n");
  std::fprintf(out, "usage: qxc help [COMMAND]\n  the commands and their options, or one command's\n");
  for (const auto& c : qxc::commands()) std::fprintf(out, "\n%s", qxc::commandHelp(c).c_str());
  return out == stdout ? 0 : 2;
}

static int help(const std::vector<std::string>& args) {
  if (args.empty()) return usage(stdout);
  const qxc::Command* c = qxc::findCommand(args[0]);
  if (!c || args.size() > 1) {
    std::fprintf(stderr, "qxc help: no command '%s' (qxc help lists the commands)\n", args[0].c_str());
    return 2;
  }
  std::fputs(qxc::commandHelp(*c).c_str(), stdout);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  std::string name = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (name == "--version" || name == "version") {
    std::printf("qxc %s\n", QX_VERSION);
    return 0;
  }
  if (name == "help" || name == "--help" || name == "-h") return help(args);
  return qxc::runCommand(name, args);
}
