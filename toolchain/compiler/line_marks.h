// The line marks of the compiled functions, gathered while the code is
// generated (a label at each statement), and the image's line table made
// from them (format in runtime/core/line_table.h).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "compiler/asm_out.h"
#include "compiler/diagnostics.h"
#include "compiler/types.h"

namespace qx::lang {

class LineMarks {
 public:
  // Opens the record of f, whose code starts at its label; end() closes it
  // with a label behind its last byte.
  void begin(const Func& f, int file);
  void mark(AsmOut& out, SourcePos at);
  void end(AsmOut& out);
  bool empty() const { return functions_.empty(); }

  // A compiled function's code: its labels around it, and the function.
  struct Range {
    std::string start, end;
    const Func* func;
  };
  std::vector<Range> ranges() const;

  // The data lines of the table's project item, at `label`; the functions'
  // names and files are string constants of out. The source names by file
  // index are set first (shown without their folders).
  std::string item(const std::string& label, AsmOut& out) const;
  void setFileNames(std::vector<std::string> names) { fileNames_ = std::move(names); }

 private:
  struct Function {
    std::string start, end, name;
    int file;
    const Func* func;
    std::vector<std::pair<std::string, int>> marks;  // label, line
  };
  std::vector<Function> functions_;
  bool open_ = false;
  std::vector<std::string> fileNames_;
};

// The name the line table gives f: "Class.Method", "Module.Function",
// "Window1.PushButton1.Action" for a control's handler.
std::string placeName(const Func& f);

}  // namespace qx::lang
