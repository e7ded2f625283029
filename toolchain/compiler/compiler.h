// The compiler driver: source files (and project data) to one assembly
// file for `as --32`.
#pragma once
#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/image_data.h"

namespace qx::lang {

struct SourceFile {
  std::string name;  // as shown in messages and debug information
  std::string text;
};

struct CompileRequest {
  std::vector<SourceFile> sources;
  ProjectData project;
  std::string defaultWindow;  // class whose accessor starts the program (empty: Sub Main)
  bool stackCheck = true;     // compiled functions check the stack on entry
  bool optimise = true;       // loop counters in registers, no nil check of Self
  bool lineTable = true;      // the image's line table: where exceptions were raised
  bool debugInfo = false;     // debug information of functions and locals for gdb
};

// Compiles; returns false (with messages in diag) on errors.
bool compile(const CompileRequest& req, std::string& assembly, Diagnostics& diag);

// Reads a whole source or project file as text (through the toolchain's one
// whole-file reader); false when it cannot be read.
bool readFile(const std::string& path, std::string& out);

}  // namespace qx::lang
