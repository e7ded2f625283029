// qxc: the QX toolchain driver. `qxc COMMAND ARGS...`; `qxc help` lists the commands.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"

static int usage(FILE* out) {
  std::fprintf(out, "usage: qxc COMMAND [ARGS...]\ncommands:\n");
  for (const auto& c : qxc::commands()) std::fprintf(out, "  %s\n", c.usage);
  return out == stdout ? 0 : 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  std::string name = argv[1];
  if (name == "help" || name == "--help" || name == "-h") return usage(stdout);
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& c : qxc::commands())
    if (name == c.name) return c.run(args);
  std::fprintf(stderr, "qxc: unknown command '%s'\n", name.c_str());
  return usage(stderr);
}
