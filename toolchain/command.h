// Subcommands of qxc. Each command file registers itself with QXC_COMMAND,
// naming its options in a table; main.cpp dispatches on the first argument,
// `qxc help [COMMAND]` prints the tables, and parseOptions reads the
// arguments by the same table, so the help cannot miss an option.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace qxc {

struct ParsedArgs;
using CommandFn = int (*)(const ParsedArgs& args);

// One option: its spelling, the name of its value (null for a flag) and
// one line of help. `repeatable` options may be given more than once.
struct Option {
  const char* name;
  const char* value;
  const char* help;
  bool repeatable = false;
};

struct Command {
  const char* name;
  const char* synopsis;  // the arguments after the command's name
  const char* summary;   // one line: what the command does
  std::vector<Option> options;
  CommandFn run;
  // Arguments after the positional ones are the program's own (qxc run).
  bool passesRest = false;
};

// The arguments of one command, read by its option table.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> values;  // option -> values ("" for a flag)
  std::vector<std::string> rest;                           // after "--" or the program (passesRest)
  bool has(const std::string& option) const { return values.count(option) != 0; }
  std::string value(const std::string& option, const std::string& otherwise = "") const;
};

const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);
bool registerCommand(const Command& c);

// Reads args by c's table; false (with the complaint on stderr) on an
// unknown option, a missing value or an option given twice.
bool parseOptions(const Command& c, const std::vector<std::string>& args, ParsedArgs& out);

// Runs command `name` as `qxc name args...` would.
int runCommand(const std::string& name, const std::vector<std::string>& args);

// The help of one command: "usage: qxc NAME SYNOPSIS", the summary and one
// line per option.
std::string commandHelp(const Command& c);

}  // namespace qxc

#define QXC_COMMAND(fn, ...) static const bool qxc_registered_##fn = ::qxc::registerCommand({__VA_ARGS__, fn})
