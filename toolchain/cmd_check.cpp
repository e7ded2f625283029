// `qxc check [--json] FILE.qx...|PROJECT.qxp`: compiles without writing
// anything and reports the diagnostics, as text or, for editors, as a JSON
// array of records {file, line, column, severity, message}. Ends with 0
// when the program has no errors, 1 when it has.
#include <cstdio>
#include <string>

#include "command.h"
#include "compiler/compiler.h"
#include "compiler/project_file.h"

namespace {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// One record per line, each reported with severity "error". With no records the result is "["
// followed by "]\n", that is "[]\n".
std::string jsonRecords(const qx::lang::Diagnostics& diag) {
  std::string out = "[";
  const char* sep = "\n";
  for (const auto& r : diag.records()) {
    out += sep;
    out += "  {\"file\": " + jsonString(r.file) + ", \"line\": " + std::to_string(r.line) +
           ", \"column\": " + std::to_string(r.column) + ", \"severity\": \"error\", \"message\": " +
           jsonString(r.message) + "}";
    // Only the first record is preceded by a bare newline; each later one is preceded by a comma
    // and a newline.
    sep = ",\n";
  }
  return out + (diag.records().empty() ? "]\n" : "\n]\n");
}

// More than four characters are needed, so ".qxp" alone does not count as a project.
bool isProject(const std::string& p) { return p.size() > 4 && p.compare(p.size() - 4, 4, ".qxp") == 0; }

int checkCommand(const qxc::ParsedArgs& args) {
  // Several .qx files are allowed, but a project must be the only positional argument.
  if (args.positional.empty() || (args.positional.size() > 1 && isProject(args.positional[0]))) {
    std::fprintf(stderr, "usage: qxc check [--json] FILE.qx...|PROJECT.qxp\n");
    return 2;
  }
  qx::lang::CompileRequest req;
  qx::lang::Diagnostics diag;
  bool loaded = true;
  if (isProject(args.positional[0])) loaded = qx::lang::loadProject(args.positional[0], req, diag);
  else
    for (const std::string& p : args.positional) loaded = qx::lang::loadSingleSource(p, req, diag) && loaded;
  std::string assembly;
  // The result of compile is ignored; the exit status comes from diag.hasErrors().
  if (loaded) qx::lang::compile(req, assembly, diag);
  // JSON goes to stdout for editors to read, while the text form goes to stderr.
  if (args.has("--json")) std::fputs(jsonRecords(diag).c_str(), stdout);
  else std::fputs(diag.text().c_str(), stderr);
  return diag.hasErrors() ? 1 : 0;
}

}  // namespace

QXC_COMMAND(checkCommand, "check", "[--json] FILE.qx...|PROJECT.qxp",
            "report the program's errors without building anything",
            {
                {"--json", nullptr, "print the errors as a JSON array of {file, line, column, severity, message}"},
            });
