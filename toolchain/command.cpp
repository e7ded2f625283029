// The registry of qxc subcommands, their option parser and their help.
#include "command.h"

#include <cstdio>

namespace qxc {

// A function-local static exists before any QXC_COMMAND initialiser in another file calls
// registerCommand, whatever order the files' initialisers run in.
static std::vector<Command>& registry() {
  static std::vector<Command> list;
  return list;
}

const std::vector<Command>& commands() { return registry(); }

// A linear search; when two commands share a name, the first one registered is found.
const Command* findCommand(const std::string& name) {
  for (const auto& c : registry())
    if (name == c.name) return &c;
  return nullptr;
}

// Returns true only so that it can initialise the static bool that QXC_COMMAND declares.
bool registerCommand(const Command& c) {
  registry().push_back(c);
  return true;
}

// When an option is repeated, its last value wins. A flag stores "", so value() gives "" for it
// rather than `otherwise`.
std::string ParsedArgs::value(const std::string& option, const std::string& otherwise) const {
  auto it = values.find(option);
  return it == values.end() || it->second.empty() ? otherwise : it->second.back();
}

namespace {

const Option* findOption(const Command& c, const std::string& name) {
  for (const auto& o : c.options)
    if (name == o.name) return &o;
  return nullptr;
}

bool complain(const Command& c, const std::string& what) {
  std::fprintf(stderr, "qxc %s: %s\nusage: qxc %s %s\n(qxc help %s lists the options)\n", c.name, what.c_str(),
               c.name, c.synopsis, c.name);
  return false;
}

}  // namespace

bool parseOptions(const Command& c, const std::vector<std::string>& args, ParsedArgs& out) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    // For a passesRest command, the first positional argument ends option parsing. For "run
    // prog.qx -x", i=0 makes prog.qx positional, then at i=1 rest becomes {"-x"}; a "--" is itself
    // dropped.
    if (c.passesRest && (a == "--" || !out.positional.empty())) {
      out.rest.assign(args.begin() + static_cast<long>(i) + (a == "--" ? 1 : 0), args.end());
      return true;
    }
    // A lone "-" and the empty string count as positional arguments.
    if (a.size() < 2 || a[0] != '-') {
      out.positional.push_back(a);
      continue;
    }
    const Option* o = findOption(c, a);
    if (!o) return complain(c, "unknown option " + a);
    if (!o->repeatable && out.has(a)) return complain(c, "option " + a + " given twice");
    std::string v;
    if (o->value) {
      // An empty next argument is refused as a value, but one starting with "-" is taken as the
      // value.
      if (i + 1 >= args.size() || args[i + 1].empty()) return complain(c, "option " + a + " needs a value");
      v = args[++i];
    }
    // Flags store "" so that has() sees them.
    out.values[a].push_back(v);
  }
  return true;
}

int runCommand(const std::string& name, const std::vector<std::string>& args) {
  const Command* c = findCommand(name);
  if (!c) {
    std::fprintf(stderr, "qxc: unknown command '%s' (qxc help lists the commands)\n", name.c_str());
    return 2;
  }
  ParsedArgs parsed;
  if (!parseOptions(*c, args, parsed)) return 2;
  return c->run(parsed);
}

std::string commandHelp(const Command& c) {
  std::string s = std::string("usage: qxc ") + c.name + " " + c.synopsis + "\n  " + c.summary + "\n";
  size_t width = 0;
  // Each help text starts three spaces past the longest spelling: with "-o EXE" (6) and "--runtime
  // QXRT" (14), every help text begins at column 4+14+3.
  auto spelt = [](const Option& o) { return std::string(o.name) + (o.value ? std::string(" ") + o.value : ""); };
  for (const auto& o : c.options) width = std::max(width, spelt(o).size());
  for (const auto& o : c.options) {
    std::string left = spelt(o);
    s += "    " + left + std::string(width - left.size() + 3, ' ') + o.help + "\n";
  }
  return s;
}

}  // namespace qxc
