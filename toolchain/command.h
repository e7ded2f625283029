// Subcommands of qxc. Each command file registers itself with QXC_COMMAND;
// main.cpp dispatches on the first argument.
#pragma once
#include <string>
#include <vector>

namespace qxc {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
  const char* name;
  const char* usage;  // one line, shown by `qxc help`
  CommandFn run;
};

const std::vector<Command>& commands();
bool registerCommand(const Command& c);

}  // namespace qxc

#define QXC_COMMAND(name, usage, fn) \
  static const bool qxc_registered_##fn = ::qxc::registerCommand({name, usage, fn})
