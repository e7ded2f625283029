// `qxc build SOURCE (-o EXE | --dev DIR | --bundle DIR) [options]`:
// compiles a program (one .qx file) or a project (.qxp), assembles and
// links it into an executable (the stripped runtime with the image
// attached; with --debug the runtime that keeps its debug information) or
// the development-mode files. A bundle is the executable (named after the
// source) with the non-base libraries it needs in DIR/lib.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "build_options.h"
#include "bundle.h"
#include "command.h"
#include "program_build.h"

namespace {

// The executable's name in a bundle: the source's file name without its
// folder and extension.
std::string bundledName(const std::string& input) {
  std::string name = input.substr(input.find_last_of('/') + 1);
  return name.substr(0, name.find_last_of('.'));
}

// Makes the bundle folder and names the executable in it.
bool prepareBundle(const std::string& dir, qxc::BuildSettings& s) {
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "qxc build: cannot make the folder %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
  }
  s.output = dir + "/" + bundledName(s.input);
  return true;
}

// Copies the libraries the bundled executable needs beside it.
int bundleLibraries(const std::string& executable, const std::string& dir) {
  std::vector<std::string> copied;
  if (auto e = qx::bundle::copyLibraries(executable, dir + "/lib", copied); !e.empty()) {
    std::fprintf(stderr, "qxc build: %s\n", e.c_str());
    return 1;
  }
  return 0;
}

int buildCommand(const qxc::ParsedArgs& args) {
  qxc::BuildSettings s;
  if (!qxc::readBuildSettings("build", args, s)) return 2;
  s.output = args.value("-o");
  s.devDir = args.value("--dev");
  std::string bundleDir = args.value("--bundle");
  s.keepAsm = args.value("--keep-asm");
  if (!s.output.empty() + !s.devDir.empty() + !bundleDir.empty() != 1) {
    std::fprintf(stderr, "qxc build: give one of -o EXE, --dev DIR or --bundle DIR\n");
    return 2;
  }
  if (!bundleDir.empty() && !prepareBundle(bundleDir, s)) return 1;
  int rc = qxc::buildProgram(s);
  if (rc == 0 && !bundleDir.empty()) rc = bundleLibraries(s.output, bundleDir);
  return rc;
}

}  // namespace

QXC_COMMAND(buildCommand, "build", "FILE.qx|PROJECT.qxp (-o EXE | --dev DIR | --bundle DIR) [OPTIONS]",
            "compile, assemble and link a program or project",
            qxc::withBuildOptions({
                {"-o", "EXE", "write the executable: the stripped runtime with the image attached"},
                {"--dev", "DIR", "write the development-mode files code1.dat ... data3.dat into DIR"},
                {"--bundle", "DIR", "write DIR/NAME and, in DIR/lib, the libraries it needs that a base system lacks"},
                {"--keep-asm", "FILE.s", "keep the compiler's assembly text in FILE.s"},
            }));
