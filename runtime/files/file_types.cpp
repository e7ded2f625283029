// File-type matching and dialog filters over the application information's
// list of file types.
#include "files/file_types.h"

#include "core/strings.h"
#include "core/app_info.h"

namespace qx::files {
namespace {

std::string asText(const QxString* s) { return std::string(qx::strings::text(s), size_t(qx::strings::length(s))); }

// Splits on the separator and drops empty fields, so ";a;;b;" gives {"a", "b"} and an empty text
// gives no fields at all.
std::vector<std::string> fields(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    std::string f = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!f.empty()) out.push_back(f);
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// Two bytes are equal when kFoldTable maps them to the same entry; a length mismatch fails before
// any byte is compared.
bool foldedEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (qx::strings::kFoldTable[uint8_t(a[i])] != qx::strings::kFoldTable[uint8_t(b[i])]) return false;
  return true;
}

bool endsWithFolded(const std::string& path, const std::string& ending) {
  return path.size() >= ending.size() && foldedEqual(path.substr(path.size() - ending.size()), ending);
}

// For the path "x.TXT", a type with no extensions scores 1 and a type listing ".txt" scores 2, so
// the typed one wins; 0 means the type does not fit the path.
int score(const appinfo::FileType& t, const std::string& path) {
  std::vector<std::string> extensions = fields(asText(t.extensions), ';');
  if (extensions.empty()) return 1;
  for (const std::string& e : extensions)
    if (endsWithFolded(path, e)) return 2;
  return 0;
}

FilterEntry entryFor(const std::string& name) {
  FilterEntry entry{name, {}};
  for (const appinfo::FileType* t = appinfo::info().fileTypes; t; t = t->next) {
    // Every type whose name matches adds its extensions, so types that share a name merge into one
    // entry.
    if (!foldedEqual(asText(t->name), name)) continue;
    for (const std::string& e : fields(asText(t->extensions), ';'))
      entry.extensions.push_back(e[0] == '.' ? e.substr(1) : e);
  }
  return entry;
}

}  // namespace

std::string bestFileType(const std::string& path) {
  const appinfo::FileType* best = nullptr;
  int bestScore = 0;
  for (const appinfo::FileType* t = appinfo::info().fileTypes; t; t = t->next) {
    int s = score(*t, path);
    // A strict comparison keeps the earlier of equal scores, and since bestScore starts at 0, a
    // type scoring 0 is never chosen.
    if (s > bestScore) best = t, bestScore = s;
  }
  return best ? asText(best->name) : "";
}

DialogFilter dialogFilter(const std::string& typeNames) {
  DialogFilter filter;
  for (const std::string& name : fields(typeNames, ';')) {
    filter.entries.push_back(entryFor(name));
    // This is overwritten by each entry that has extensions, so the first extension of the last
    // such entry is the one kept.
    if (!filter.entries.back().extensions.empty()) filter.defaultExtension = filter.entries.back().extensions[0];
  }
  return filter;
}

}  // namespace qx::files
