// Bundling: following the DT_NEEDED chain of an i386 executable through the
// system's i386 library folders and copying what a base system lacks.
#include "bundle.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <set>

#include "atomic_file.h"
#include "elf_reader.h"

namespace qx::bundle {
namespace {

constexpr const char* kBaseLibraries[] = {
#define QX_BASE_LIBRARY(soname) soname,
#include "base_libraries.def"
#undef QX_BASE_LIBRARY
};

// Where Debian keeps i386 libraries, in the dynamic loader's order.
constexpr const char* kLibraryFolders[] = {"/lib/i386-linux-gnu", "/usr/lib/i386-linux-gnu", "/lib32",
                                           "/usr/lib32", "/lib", "/usr/lib"};

bool isBase(const std::string& soname) {
  return std::find(std::begin(kBaseLibraries), std::end(kBaseLibraries), soname) != std::end(kBaseLibraries);
}

// The first i386 library called `soname` in the library folders, with its
// bytes and its own needs; "" when there is none.
std::string findLibrary(const std::string& soname, std::vector<uint8_t>& bytes, std::vector<std::string>& needs) {
  for (const char* folder : kLibraryFolders) {
    std::string path = std::string(folder) + "/" + soname;
    if (!files::readWholeFile(path, bytes).empty()) continue;
    if (elf::readNeededLibraries(path, bytes, needs).empty()) return path;  // other classes are skipped
  }
  return "";
}

}  // namespace

std::string copyLibraries(const std::string& executable, const std::string& libDir,
                          std::vector<std::string>& copied) {
  copied.clear();
  std::vector<uint8_t> bytes;
  std::vector<std::string> needs;
  if (auto e = files::readWholeFile(executable, bytes); !e.empty()) return e;
  if (auto e = elf::readNeededLibraries(executable, bytes, needs); !e.empty()) return e;
  std::deque<std::pair<std::string, std::string>> pending;  // soname, who needs it
  for (const auto& n : needs) pending.emplace_back(n, executable);
  std::set<std::string> seen;
  std::vector<files::PendingFile> outputs;
  while (!pending.empty()) {
    auto [soname, user] = pending.front();
    pending.pop_front();
    if (isBase(soname) || !seen.insert(soname).second) continue;
    if (findLibrary(soname, bytes, needs).empty())
      return "the i386 library " + soname + " (needed by " + user + ") is not installed";
    if (outputs.empty()) mkdir(libDir.c_str(), 0755);
    if (auto e = outputs.emplace_back().write(libDir + "/" + soname, bytes, 0644); !e.empty()) return e;
    copied.push_back(soname);
    for (const auto& n : needs) pending.emplace_back(n, soname);
  }
  for (auto& f : outputs)
    if (auto e = f.commit(); !e.empty()) return e;
  return "";
}

}  // namespace qx::bundle
