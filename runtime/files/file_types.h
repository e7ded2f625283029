// The application's file types (names and extension lists from the
// application information) as folder items use them: the type of a path,
// and the filters of the open and save dialogs.
#pragma once
#include <string>
#include <vector>

namespace qx::files {

// The name of the file type that fits the path best: a type whose
// extensions include the path's ending (case ignored) beats a type with no
// extensions, which fits every path; the first of equals wins. "" for none.
std::string bestFileType(const std::string& path);

struct FilterEntry {
  std::string description;
  std::vector<std::string> extensions;  // without "."; empty: every file
};

struct DialogFilter {
  std::vector<FilterEntry> entries;
  std::string defaultExtension;  // without ".", "" for none
};

// The filter for a ";"-separated list of type names: one entry per name, in
// order, with the extensions of every type of that name. A name whose types
// have no extensions lists every file; so does an unknown name. The first
// extension of the last entry that has one is the default extension.
DialogFilter dialogFilter(const std::string& typeNames);

}  // namespace qx::files
