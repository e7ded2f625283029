// `qxc build SOURCE --dev DIR` and `qxc build SOURCE -o EXE [--plugin FILE]`: compiles a
// program (one .qx file) or a project (.qxp), assembles it with `as --32`
// and hands the object to the image linker (`qxc link`), which writes the
// development-mode files or attaches the image to the runtime.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "command.h"
#include "compiler/compiler.h"
#include "compiler/image_data.h"
#include "compiler/project_file.h"
#include "tool_paths.h"

namespace {

int runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execvp(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const qxc::Command* findCommand(const char* name) {
  for (const auto& c : qxc::commands())
    if (std::string(c.name) == name) return &c;
  return nullptr;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int buildCommand(const std::vector<std::string>& args) {
  std::string input, output, devDir, runtime = qxc::siblingTool("qxrt"), keepAsm;
  std::vector<std::string> plugins;
  bool stackCheck = true, optimise = true;
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
    else if (args[i] == "--dev" && i + 1 < args.size()) devDir = args[++i];
    else if (args[i] == "--runtime" && i + 1 < args.size()) runtime = args[++i];
    else if (args[i] == "--keep-asm" && i + 1 < args.size()) keepAsm = args[++i];
    else if (args[i] == "--plugin" && i + 1 < args.size()) plugins.push_back(args[++i]);
    else if (args[i] == "--no-stack-check") stackCheck = false;
    else if (args[i] == "-O0") optimise = false;
    else if (input.empty() && !args[i].empty() && args[i][0] != '-') input = args[i];
    else {
      std::fprintf(stderr, "qxc build: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (input.empty() || output.empty() == devDir.empty()) {
    std::fprintf(stderr, "usage: qxc build FILE.qx|PROJECT.qxp (-o EXE | --dev DIR) [--runtime QXRT] [--keep-asm FILE.s] [--plugin FILE]... [--no-stack-check] [-O0]\n");
    return 2;
  }
  qx::lang::CompileRequest req;
  qx::lang::Diagnostics diag;
  bool loaded = endsWith(input, ".qxp") ? qx::lang::loadProject(input, req, diag)
                                        : qx::lang::loadSingleSource(input, req, diag);
  // Plug-ins built elsewhere (the build folder) join the project's own.
  for (const std::string& p : plugins) loaded = qx::lang::addPlugin(p, req, diag, {}) && loaded;
  req.stackCheck = stackCheck;
  req.optimise = optimise;
  std::string assembly;
  if (!loaded || !qx::lang::compile(req, assembly, diag)) {
    std::fputs(diag.text().c_str(), stderr);
    return 1;
  }
  char tmpl[] = "/tmp/qxc-build-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("qxc build: cannot make a scratch folder");
    return 1;
  }
  std::string dir = tmpl, asmPath = keepAsm.empty() ? dir + "/program.s" : keepAsm, objPath = dir + "/program.o";
  std::ofstream asmFile(asmPath, std::ios::binary);
  asmFile << assembly;
  asmFile.close();
  if (!asmFile) {
    int err = errno;
    std::fprintf(stderr, "qxc build: cannot write the assembly to %s: %s\n", asmPath.c_str(), std::strerror(err));
    rmdir(dir.c_str());
    return 1;
  }
  int rc = runProgram({"as", "--32", asmPath, "-o", objPath});
  if (rc != 0) {
    std::fprintf(stderr, "qxc build: the assembler failed (status %d) on %s\n", rc, asmPath.c_str());
    return 1;
  }
  const qxc::Command* link = findCommand("link");
  if (!link) {
    std::fprintf(stderr, "qxc build: this qxc has no image linker ('qxc link'); the object is %s\n", objPath.c_str());
    return 1;
  }
  std::vector<std::string> linkArgs{objPath};
  // The project's sounds, cursors and movies go into the image's resource table.
  std::vector<uint8_t> resources = qx::lang::resourceTable(req.project);
  std::string resourcePath = dir + "/resources.dat";
  if (!resources.empty()) {
    std::ofstream(resourcePath, std::ios::binary).write(reinterpret_cast<const char*>(resources.data()),
                                                       static_cast<std::streamsize>(resources.size()));
    linkArgs.insert(linkArgs.end(), {"--resources", resourcePath});
  }
  if (!devDir.empty()) {
    linkArgs.insert(linkArgs.end(), {"-o", devDir});
  } else {
    linkArgs.insert(linkArgs.end(), {"--runtime", runtime, "-o", output});
  }
  rc = link->run(linkArgs);
  std::remove(objPath.c_str());
  if (!resources.empty()) std::remove(resourcePath.c_str());
  if (keepAsm.empty()) std::remove(asmPath.c_str());
  rmdir(dir.c_str());
  return rc;
}

}  // namespace

QXC_COMMAND("build", "build FILE.qx|PROJECT.qxp (-o EXE | --dev DIR)   compile, assemble and link", buildCommand);
