// The file dialogs on FLTK's native file chooser. Its filter text lists
// "description\tpattern" lines; extensions become case-blind patterns
// ("dat" -> "*.[dD][aA][tT]").
#include "platform/file_chooser.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <sys/stat.h>

#include <cctype>

#include "platform/native_ui.h"

namespace qx::platform {
namespace {

// Each letter becomes a bracket pair of both cases ("Tx" gives "[tT][xX]"), and glob characters
// are escaped so that they match literally ("a,b" gives "[aA]\,[bB]").
std::string caseBlind(const std::string& extension) {
  std::string p;
  for (unsigned char c : extension) {
    if (std::isalpha(c)) p += std::string("[") + char(std::tolower(c)) + char(std::toupper(c)) + "]";
    else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '{' || c == '}' || c == ',' || c == '\\')
      p += std::string("\\") + char(c);
    else p += char(c);
  }
  return p;
}

std::string pattern(const ChooserFilter& f) {
  // A filter without extensions matches every file.
  if (f.extensions.empty()) return "*";
  std::string p = "*.";
  // Several extensions are joined in braces: {"jpg", "png"} gives "*.{[jJ][pP][gG],[pP][nN][gG]}".
  if (f.extensions.size() > 1) p += "{";
  for (size_t i = 0; i < f.extensions.size(); i++) p += (i ? "," : "") + caseBlind(f.extensions[i]);
  if (f.extensions.size() > 1) p += "}";
  return p;
}

std::string filterText(const std::vector<ChooserFilter>& filters) {
  std::string text;
  for (const ChooserFilter& f : filters) {
    std::string description;
    // Tab and newline separate the fields and lines of the filter text, so in a description they
    // become spaces.
    for (char c : f.description) description += c == '\t' || c == '\n' ? ' ' : c;
    text += description + "\t" + pattern(f) + "\n";
  }
  return text;
}

bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A saved name without an extension of its own gets the default one.
std::string withExtension(const std::string& path, const std::string& extension) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last path component is checked for a dot: "a.b/c" still gets the extension, while
  // "notes." is kept as it is.
  if (extension.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + extension;
}

}  // namespace

bool chooseFile(const ChooserRequest& request, std::string* chosen) {
  if (!displayOpen()) return false;
  Fl_Native_File_Chooser chooser(request.save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                              : Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(request.save ? "Save" : "Open");
  // A save dialog asks before replacing a file and offers a new-folder button; an open dialog gets
  // neither.
  chooser.options(request.save ? Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER : 0);
  std::string filters = filterText(request.filters);
  if (!filters.empty()) chooser.filter(filters.c_str());
  if (!request.folder.empty()) chooser.directory(request.folder.c_str());
  // In an open dialog, a choice that is not an existing non-folder file shows the dialog again
  // rather than return it.
  for (;;) {
    // A nonzero result from show means cancel or error; an empty name is treated the same way.
    if (chooser.show() != 0 || !chooser.filename() || !*chooser.filename()) return false;
    std::string path = chooser.filename();
    if (request.save) {
      *chosen = withExtension(path, request.defaultExtension);
      return true;
    }
    if (isFile(path)) {
      *chosen = path;
      return true;
    }
  }
}

}  // namespace qx::platform
