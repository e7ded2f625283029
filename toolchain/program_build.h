// Building a program (one .qx file) or a project (.qxp) into an executable
// or development-mode files: compile, assemble with `as --32`, link. Shared
// by `qxc build` and `qxc run`.
#pragma once
#include <string>
#include <vector>

namespace qxc {

struct BuildSettings {
  std::string input;    // FILE.qx or PROJECT.qxp
  std::string output;   // the executable, or "" with devDir
  std::string devDir;   // the folder of development-mode files, or ""
  std::string runtime;  // the runtime the image is attached to
  std::string keepAsm;  // where to keep the assembly text, or ""
  std::vector<std::string> plugins;  // more plug-ins to embed
  bool stackCheck = true;
  bool optimise = true;
  bool lineTable = true;  // the image's line table (where exceptions were raised)
  bool debug = false;     // keep what a debugger needs beside the output
};

// Builds; messages go to stderr. Returns 0, 1 (the program has errors or
// a step failed) or 2 (bad settings).
int buildProgram(const BuildSettings& s);

// The files --debug writes beside the output: the object with the debug
// information, and the debugger script that loads it at the code's address.
std::string debugObjectPath(const BuildSettings& s);
std::string debugScriptPath(const BuildSettings& s);

}  // namespace qxc
