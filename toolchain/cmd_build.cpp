// `qxc build SOURCE (-o EXE | --dev DIR) [options]`: compiles a program
// (one .qx file) or a project (.qxp), assembles and links it into an
// executable (the runtime with the image attached) or the development-mode
// files.
#include <cstdio>

#include "build_options.h"
#include "command.h"
#include "program_build.h"

namespace {

int buildCommand(const qxc::ParsedArgs& args) {
  qxc::BuildSettings s;
  if (!qxc::readBuildSettings("build", args, s)) return 2;
  s.output = args.value("-o");
  s.devDir = args.value("--dev");
  s.keepAsm = args.value("--keep-asm");
  if (s.output.empty() == s.devDir.empty()) {
    std::fprintf(stderr, "qxc build: give either -o EXE or --dev DIR\n");
    return 2;
  }
  return qxc::buildProgram(s);
}

}  // namespace

QXC_COMMAND(buildCommand, "build", "FILE.qx|PROJECT.qxp (-o EXE | --dev DIR) [OPTIONS]",
            "compile, assemble and link a program or project",
            qxc::withBuildOptions({
                {"-o", "EXE", "write the executable: the runtime with the image attached"},
                {"--dev", "DIR", "write the development-mode files code1.dat ... data3.dat into DIR"},
                {"--keep-asm", "FILE.s", "keep the compiler's assembly text in FILE.s"},
            }));
