// Installing the image's plug-ins at start-up. Each entry of the chain is
// written as a new file, under its own name, into a folder that this run
// created for itself (mode 0700), loaded from exactly that file with its
// symbols kept local, and asked through ZOLTPluginMain to register what it
// offers. Nothing is ever loaded from a path this run did not just write:
// an entry that cannot be written is reported and skipped. Once loaded, the
// file and the folder are removed again (the loaded library stays mapped).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/startup_hooks.h"
#include "platform/private_files.h"
#include "platform/shared_library.h"
#include "plugins/plugin_host.h"

namespace qx::plugins {
namespace {

struct Entry {
  const uint8_t* next;
  std::string name;
  const uint8_t* bytes;
  uint32_t size;
};

uint32_t word(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The entry's parts, or false when its counts do not fit together.
bool readEntry(const uint8_t* node, Entry& e) {
  e.next = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(word(node)));
  uint32_t rest = word(node + 4);
  uint32_t nameLength = node[12];
  if (rest < 5 + nameLength) return false;
  e.name.assign(reinterpret_cast<const char*>(node + 13), nameLength);
  e.bytes = node + 13 + nameLength;
  e.size = rest - 5 - nameLength;
  return true;
}

// A file name that stays inside the folder.
bool plainFileName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\0') == std::string::npos;
}

void report(const std::string& name, const char* what) {
  std::fprintf(stderr, "QX: the plug-in \"%s\" is skipped: %s\n", name.c_str(), what);
}

void install(const Entry& e, const std::string& folder) {
  if (!plainFileName(e.name)) return report(e.name, "its file name is not a plain file name");
  std::string path = folder + "/" + e.name;
  if (!qx::platform::writeNewPrivateFile(path, e.bytes, e.size))
    return report(e.name, std::strerror(errno));
  const char* error = nullptr;
  void* library = qx::platform::loadPluginLibrary(path.c_str(), &error);
  qx::platform::removePrivatePath(path);
  if (!library) return report(e.name, error ? error : "it cannot be loaded");
  auto main = reinterpret_cast<plugin_abi::PluginMain>(qx::platform::findLibraryRoutine(library, "ZOLTPluginMain"));
  if (!main) return report(e.name, "it has no ZOLTPluginMain");
  runPluginMain(main);
}

}  // namespace
}  // namespace qx::plugins

void qx::hooks::installPlugins(const uint8_t* firstNode) {
  if (!firstNode) return;
  std::string folder = qx::platform::makePrivateFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "QX: no private folder for the plug-ins (%s); none is loaded\n", std::strerror(errno));
    return;
  }
  int guard = 0;
  for (const uint8_t* node = firstNode; node && guard < 4096; guard++) {
    qx::plugins::Entry e;
    if (!qx::plugins::readEntry(node, e)) {
      std::fprintf(stderr, "QX: a plug-in entry of the image is malformed; the rest are skipped\n");
      break;
    }
    qx::plugins::install(e, folder);
    node = e.next;
  }
  qx::platform::removePrivatePath(folder);
}
