// Test plug-in installation.
#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/class_members.h"
#include "core/runtime_classes.h"
#include "core/startup_hooks.h"
#include "plugins/plugin_host.h"

namespace plugtest {

// A missing or unreadable file gives an empty vector, which installAll reports as a failure.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Builds one list entry: the link to the next entry, then the count of everything after the first
// 8 bytes, four zero bytes, a length byte, the name and the library; for "a.so" with 100 library
// bytes rest is 5 + 4 + 100 = 109 and the entry is 117 bytes long.
std::vector<uint8_t> entryBytes(const std::string& name, const std::vector<uint8_t>& library, uint32_t next) {
  std::vector<uint8_t> e(12);
  uint32_t rest = static_cast<uint32_t>(5 + name.size() + library.size());
  std::memcpy(e.data(), &next, 4);
  std::memcpy(e.data() + 4, &rest, 4);
  e.push_back(static_cast<uint8_t>(name.size()));
  e.insert(e.end(), name.begin(), name.end());
  e.insert(e.end(), library.begin(), library.end());
  return e;
}

std::string probePath(const char* file) {
  const char* dir = std::getenv("QX_TEST_PLUGINS");
  // QX_TEST_PLUGINS, when set, takes the place of the compiled-in folder.
  return std::string(dir ? dir : QX_TEST_PLUGIN_DIR) + "/" + file;
}

std::string pluginPath() {
  const char* dir = std::getenv("QX_BIN_DIR");
  // Without QX_BIN_DIR the path becomes "/mavrol.so" at the root.
  return std::string(dir ? dir : "") + "/mavrol.so";
}

void installAll() {
  static bool done = false;
  if (done) return;
  // The flag is set before any work, so a failing ASSERT below returns early and later calls do
  // not retry the install.
  done = true;
  qx::runtime_classes::buildAll();
  // The chain, in list order: v4 probe, v3 probe, v1 probe, the appearance plug-in.
  static std::vector<std::vector<uint8_t>> entries;
  const std::pair<const char*, std::string> libs[] = {{"probe_v4.so", probePath("probe_v4.so")},
                                                      {"probe_v3.so", probePath("probe_v3.so")},
                                                      {"probe_v1.so", probePath("probe_v1.so")},
                                                      {"mavrol.dll", pluginPath()}};
  for (const auto& [name, path] : libs) {
    std::vector<uint8_t> bytes = readFile(path);
    ASSERT_FALSE(bytes.empty()) << path;
    entries.push_back(entryBytes(name, bytes));
  }
  // Links are written only after every entry exists; the last entry keeps next = 0, which ends the
  // list.
  for (size_t i = 0; i + 1 < entries.size(); i++) {
    uint32_t next = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entries[i + 1].data()));
    std::memcpy(entries[i].data(), &next, 4);
  }
  qx::hooks::installPlugins(entries[0].data());
}

QxClass* pluginClass(const char* name) { return qx::plugins::findClassAnywhere(name); }

// A null class gives null rather than a lookup.
QxPropertyNode* property(QxClass* c, const char* name) { return c ? qx::classes::findPropertyC(c, name) : nullptr; }
QxMethodNode* method(QxClass* c, const char* name) { return c ? qx::classes::findMethodC(c, name) : nullptr; }

QxEventDecl* event(QxClass* c, const char* name) {
  for (QxEventDecl* e = c ? c->events : nullptr; e; e = e->next)
    if (qx::strings::keywordEqualsC(e->name, name)) return e;
  return nullptr;
}

void* global(const char* name) { return qx::members::find('M', "", name); }

}  // namespace plugtest
