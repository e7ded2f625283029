// Building a program: compile, assemble with `as --32`, link, and with
// --debug keep the object and write the debugger script beside the output.
#include "program_build.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "child_process.h"
#include "compiler/compiler.h"
#include "compiler/image_data.h"
#include "compiler/project_file.h"
#include "debug_script.h"
#include "image_linker.h"
#include "tool_paths.h"

namespace qxc {
namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool writeFile(const std::string& path, const void* bytes, size_t n) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
  return static_cast<bool>(out.flush());
}

// Compiles the sources of s into assembly text; false after printing the
// messages.
bool compileSources(const BuildSettings& s, qx::lang::CompileRequest& req, std::string& assembly) {
  qx::lang::Diagnostics diag;
  bool loaded = endsWith(s.input, ".qxp") ? qx::lang::loadProject(s.input, req, diag)
                                          : qx::lang::loadSingleSource(s.input, req, diag);
  // Plug-ins built elsewhere (the build folder) join the project's own.
  for (const std::string& p : s.plugins) loaded = qx::lang::addPlugin(pluginPath(p), req, diag, {}) && loaded;
  req.stackCheck = s.stackCheck;
  req.optimise = s.optimise && !s.debug;  // a debugger finds every local in its frame slot
  req.lineTable = s.lineTable;
  req.debugInfo = s.debug;
  if (!loaded || !qx::lang::compile(req, assembly, diag)) {
    std::fputs(diag.text().c_str(), stderr);
    return false;
  }
  return true;
}

// Links the object into the output; the project's sounds, cursors and movies go
// into the image's resource table.
std::string linkOutput(const BuildSettings& s, const qx::lang::CompileRequest& req, const std::string& dir,
                       const std::string& objPath) {
  qx::link::LinkRequest link;
  link.objectPaths.push_back(objPath);
  std::vector<uint8_t> resources = qx::lang::resourceTable(req.project);
  std::string resourcePath = dir + "/resources.dat";
  if (!resources.empty()) {
    if (!writeFile(resourcePath, resources.data(), resources.size())) return "cannot write " + resourcePath;
    link.resourcePath = resourcePath;
  }
  link.runtimePath = s.devDir.empty() ? s.runtime : "";
  link.output = s.devDir.empty() ? s.output : s.devDir;
  if (!link.runtimePath.empty() && access(link.runtimePath.c_str(), R_OK) != 0)
    return "no runtime at " + link.runtimePath + " (qxc looks beside itself and in ../lib/qx; give --runtime QXRT)";
  std::string e = qx::link::link(link);
  if (!resources.empty()) std::remove(resourcePath.c_str());
  return e;
}

// Keeps the object (its debug information) and writes the script that
// loads it into gdb.
std::string keepDebugFiles(const BuildSettings& s, const std::string& objPath) {
  std::ifstream in(objPath, std::ios::binary);
  std::string object((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string debugObject = debugObjectPath(s), script = debugScriptPath(s);
  if (!writeFile(debugObject, object.data(), object.size())) return "cannot write " + debugObject;
  std::string text = debugScript(debugObject);
  if (!writeFile(script, text.data(), text.size())) return "cannot write " + script;
  return "";
}

}  // namespace

std::string debugObjectPath(const BuildSettings& s) {
  return s.devDir.empty() ? s.output + ".debug" : s.devDir + "/program.debug";
}

std::string debugScriptPath(const BuildSettings& s) {
  return s.devDir.empty() ? s.output + ".gdb" : s.devDir + "/program.gdb";
}

int buildProgram(const BuildSettings& s) {
  qx::lang::CompileRequest req;
  std::string assembly;
  if (!compileSources(s, req, assembly)) return 1;
  char tmpl[] = "/tmp/qxc-build-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("qxc build: cannot make a scratch folder");
    return 1;
  }
  std::string dir = tmpl, asmPath = s.keepAsm.empty() ? dir + "/program.s" : s.keepAsm;
  std::string objPath = dir + "/program.o";
  int rc = 0;
  if (!writeFile(asmPath, assembly.data(), assembly.size())) {
    std::fprintf(stderr, "qxc build: cannot write the assembly to %s: %s\n", asmPath.c_str(), std::strerror(errno));
    rc = 1;
  } else if (int as = runChild({"as", "--32", asmPath, "-o", objPath}); as != 0) {
    std::fprintf(stderr, "qxc build: the assembler failed (status %d) on %s\n", as, asmPath.c_str());
    rc = 1;
  } else if (std::string e = linkOutput(s, req, dir, objPath); !e.empty()) {
    std::fprintf(stderr, "qxc build: %s\n", e.c_str());
    rc = 1;
  } else if (std::string d = s.debug ? keepDebugFiles(s, objPath) : ""; !d.empty()) {
    std::fprintf(stderr, "qxc build: %s\n", d.c_str());
    rc = 1;
  }
  std::remove(objPath.c_str());
  if (s.keepAsm.empty()) std::remove(asmPath.c_str());
  rmdir(dir.c_str());
  return rc;
}

}  // namespace qxc
