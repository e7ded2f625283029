// The registry of qxc subcommands.
#include "command.h"

namespace qxc {

static std::vector<Command>& registry() {
  static std::vector<Command> list;
  return list;
}

const std::vector<Command>& commands() { return registry(); }

bool registerCommand(const Command& c) {
  registry().push_back(c);
  return true;
}

}  // namespace qxc
