// Line marks and the image's line table.
#include "compiler/line_marks.h"

#include "runtime/core/line_table.h"

namespace qx::lang {

namespace {

// The name inside the quotes of an anonymous class's role ("control 'Name'").
std::string roleName(const std::string& role) {
  // This takes the text between the first and last quote: "control 'Name'" gives "Name". It
  // returns empty when there are fewer than two quotes.
  size_t a = role.find('\''), b = role.rfind('\'');
  return a == std::string::npos || b <= a ? "" : role.substr(a + 1, b - a - 1);
}

std::string withoutFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// A function without an owner keeps its bare name. Anonymous handler classes are named through
// their role and, if they have one, their window, falling back to the bare name when the role
// quotes nothing.
std::string placeName(const Func& f) {
  const ClassInfo* c = f.owner;
  if (!c) return f.name;
  if (!c->anonymous) return c->name + "." + f.name;
  std::string item = roleName(c->role);
  std::string prefix = c->ownerWindow ? c->ownerWindow->name + "." : "";
  return item.empty() ? f.name : prefix + item + "." + f.name;
}

void LineMarks::begin(const Func& f, int file) {
  // The end label stays empty until end(); open_ routes the following marks to this record.
  functions_.push_back({f.label, "", placeName(f), file, &f, {}});
  open_ = true;
}

// Each mark is a fresh label placed at the current code position, paired with the statement's
// line; it is ignored when no function is open.
void LineMarks::mark(AsmOut& out, SourcePos at) {
  if (!open_) return;
  std::string l = out.newLabel();
  out.label(l);
  functions_.back().marks.push_back({l, at.line});
}

void LineMarks::end(AsmOut& out) {
  if (!open_) return;
  functions_.back().end = out.newLabel();
  out.label(functions_.back().end);
  open_ = false;
}

std::vector<LineMarks::Range> LineMarks::ranges() const {
  std::vector<Range> r;
  for (const Function& f : functions_) r.push_back({f.start, f.end, f.func});
  return r;
}

std::string LineMarks::item(const std::string& label, AsmOut& out) const {
  const std::vector<std::string>& fileNames = fileNames_;
  // The layout is a header (kind, function count), then one row per function: start, length as a
  // label difference, name, file, and a pointer to its marks list; the marks lists follow.
  std::string d = "\t.balign 4\n" + label + ":\n\t.long " + std::to_string(line_table::kItemKind) + ", " +
                  std::to_string(functions_.size()) + "\n";
  for (size_t i = 0; i < functions_.size(); i++) {
    const Function& f = functions_[i];
    // A file index outside fileNames_ is shown as "?".
    std::string file = f.file >= 0 && f.file < static_cast<int>(fileNames.size()) ? fileNames[f.file] : "?";
    d += "\t.long " + f.start + ", " + f.end + " - " + f.start + ", " + out.stringConst(f.name) + ", " +
         out.stringConst(withoutFolder(file)) + ", " + label + "_marks_" + std::to_string(i) + "\n";
  }
  for (size_t i = 0; i < functions_.size(); i++) {
    const Function& f = functions_[i];
    d += "\t.balign 4\n" + label + "_marks_" + std::to_string(i) + ":\n\t.long " + std::to_string(f.marks.size()) + "\n";
    std::string from = f.start;
    int line = 0;
    for (const auto& [mark, at] : f.marks) {
      d += "\t.uleb128 " + mark + " - " + from + "\n\t.sleb128 " + std::to_string(at - line) + "\n";
      from = mark;
      line = at;
    }
  }
  return d;
}

}  // namespace qx::lang
