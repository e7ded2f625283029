// `qxc compile FILE.qx... -o FILE.s`: compiles sources to assembly text.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "command.h"
#include "compiler/compiler.h"

namespace {

int compileCommand(const std::vector<std::string>& args) {
  qx::lang::CompileRequest req;
  std::string output;
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "qxc compile: unknown option '%s'\n", args[i].c_str());
      return 2;
    } else {
      qx::lang::SourceFile f{args[i], ""};
      if (!qx::lang::readFile(args[i], f.text)) {
        std::fprintf(stderr, "qxc compile: cannot read %s\n", args[i].c_str());
        return 1;
      }
      req.sources.push_back(std::move(f));
    }
  }
  if (req.sources.empty() || output.empty()) {
    std::fprintf(stderr, "usage: qxc compile FILE.qx... -o FILE.s\n");
    return 2;
  }
  qx::lang::Diagnostics diag;
  std::string assembly;
  if (!qx::lang::compile(req, assembly, diag)) {
    std::fputs(diag.text().c_str(), stderr);
    return 1;
  }
  std::ofstream out(output, std::ios::binary);
  out << assembly;
  if (!out.flush()) {
    std::fprintf(stderr, "qxc compile: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QXC_COMMAND("compile", "compile FILE.qx... -o FILE.s       compile to i386 assembly", compileCommand);
