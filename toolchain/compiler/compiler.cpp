// The compiler driver.
#include "compiler/compiler.h"


#include "atomic_file.h"
#include "compiler/codegen.h"
#include "compiler/debug_info.h"
#include "compiler/image_data.h"
#include "compiler/lexer.h"
#include "compiler/line_marks.h"
#include "compiler/menu_bar.h"
#include "compiler/parser.h"
#include "compiler/sema.h"

namespace qx::lang {

namespace {

// What the entry function starts: the default window's accessor (named by
// the project, else the only window of a program without Sub Main), or
// Sub Main.
std::string startRoutine(const CompileRequest& req, Unit& unit, Diagnostics& diag) {
  if (!req.defaultWindow.empty()) {
    for (ClassInfo* w : unit.windows)
      if (lowerCase(w->name) == lowerCase(req.defaultWindow)) return w->accessor->label;
    diag.error({0, 0, 0}, "the default window '" + req.defaultWindow + "' is not declared");
    return "";
  }
  if (unit.mainSub) return unit.mainSub->label;
  if (unit.windows.size() == 1) return unit.windows[0]->accessor->label;
  return "";
}

}  // namespace

bool readFile(const std::string& path, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!files::readWholeFile(path, bytes).empty()) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool compile(const CompileRequest& req, std::string& assembly, Diagnostics& diag) {
  Program prog;
  std::vector<int> fileIds;  // diagnostics index of each source; .file numbers are index + 1
  for (const auto& f : req.sources) {
    fileIds.push_back(diag.addFile(f.name));
    parseFile(f.text, fileIds.back(), prog, diag);
  }
  if (diag.hasErrors()) return false;
  Unit unit;
  check(prog, unit, diag, projectItemNames(req.project));
  std::string start = startRoutine(req, unit, diag);
  if (diag.hasErrors()) return false;

  unit.stackCheck = req.stackCheck;
  unit.optimise = req.optimise;
  AsmOut out;
  LineMarks lines;
  if (req.lineTable || req.debugInfo) out.lines = &lines;
  for (Func* f : unit.functions) generateFunction(unit, *f, out);
  for (ClassInfo* c : unit.classes)
    if (!c->external && !c->isInterface && needsHooks(*c)) generateClassHooks(unit, *c, out);
  for (ClassInfo* w : unit.windows) generateWindowAccessor(unit, *w, out);
  generateEntry(unit, out, start, !req.project.plugins.empty());
  std::vector<std::string> fileNames;
  for (int id : fileIds) {
    fileNames.resize(static_cast<size_t>(id) + 1);
    fileNames[static_cast<size_t>(id)] = diag.fileName(id);
  }
  lines.setFileNames(fileNames);
  if (!req.lineTable) out.lines = nullptr;  // the marks serve the debug information only
  ProjectData project = req.project;
  if (prog.hasMenuBar) project.menuBar = encodeMenuBar(prog);
  emitImageData(unit, project, out);
  out.data += "\t.balign 4\nqx_stack_guard:\n\t.long 0, 0\n";  // the thread guard's offset, filled by the entry code
  out.flushConstants();

  // Every number up to the last source's is given a name (a project file
  // registered before its sources takes the first ones): the assembler
  // refuses .loc lines while a lower file number is unassigned.
  assembly.clear();
  int lastFile = fileIds.empty() ? -1 : fileIds.back();
  for (int id = 0; id <= lastFile; id++)
    assembly += "\t.file " + std::to_string(id + 1) + " " + asmQuoted(diag.fileName(id)) + "\n";
  if (req.debugInfo) out.text = std::string(kTextStart) + ":\n" + out.text + kTextEnd + ":\n";
  assembly += "\t.text\n" + out.text;
  // The image linker puts the entry function and the project table into
  // data words 0 and 1 itself, from the symbols qx_entry and qx_project_table.
  assembly += "\n\t.data\n\t.balign 4\n" + out.data;
  if (req.debugInfo && !fileIds.empty()) assembly += debugInfoSections(lines.ranges(), diag.fileName(fileIds[0]));
  return true;
}

}  // namespace qx::lang
