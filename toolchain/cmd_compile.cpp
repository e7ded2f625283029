// `qxc compile FILE.qx... -o FILE.s`: compiles sources to assembly text.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "command.h"
#include "compiler/compiler.h"

namespace {

// Every source is read before the arguments are checked, so an unreadable file ends with 1 even
// when -o is missing; no sources or no -o ends with 2.
int compileCommand(const qxc::ParsedArgs& args) {
  qx::lang::CompileRequest req;
  std::string output = args.value("-o");
  for (const std::string& path : args.positional) {
    qx::lang::SourceFile f{path, ""};
    if (!qx::lang::readFile(path, f.text)) {
      std::fprintf(stderr, "qxc compile: cannot read %s\n", path.c_str());
      return 1;
    }
    req.sources.push_back(std::move(f));
  }
  if (req.sources.empty() || output.empty()) {
    std::fprintf(stderr, "usage: qxc compile FILE.qx... -o FILE.s\n");
    return 2;
  }
  // The line table is on unless --no-line-table is given.
  req.lineTable = !args.has("--no-line-table");
  req.debugInfo = args.has("--debug");
  qx::lang::Diagnostics diag;
  std::string assembly;
  // On failure only the diagnostics are printed; the output is not opened, so an existing file
  // there is left as it was.
  if (!qx::lang::compile(req, assembly, diag)) {
    std::fputs(diag.text().c_str(), stderr);
    return 1;
  }
  std::ofstream out(output, std::ios::binary);
  out << assembly;
  // The stream's state after the flush covers both a failed open and a failed write.
  if (!out.flush()) {
    std::fprintf(stderr, "qxc compile: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QXC_COMMAND(compileCommand, "compile", "FILE.qx... -o FILE.s [OPTIONS]", "compile sources to i386 assembly text",
            {
                {"-o", "FILE.s", "where the assembly text goes"},
                {"--debug", nullptr, "add the debug information of functions and locals"},
                {"--no-line-table", nullptr, "leave out the image's line table"},
            });
