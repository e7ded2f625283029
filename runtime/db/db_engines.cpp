// The registered engines, one list found by name without regard to case:
// the built-in one is registered first, then those a database plug-in adds
// at run time (PluginRegisterDBEngine).
#include <strings.h>

#include <mutex>
#include <vector>

#include "db/db_engine.h"

namespace qx::db {
namespace {

std::mutex gLock;
std::vector<const Engine*>& engines() {
  static std::vector<const Engine*> list{builtinEngine()};
  return list;
}

}  // namespace

void registerEngine(const Engine* e) {
  if (!e || !e->name) return;
  std::lock_guard<std::mutex> guard(gLock);
  engines().push_back(e);
}

// The built-in engine when no name is given.
const Engine* findEngine(const char* name) {
  if (!name || !*name) return builtinEngine();
  std::lock_guard<std::mutex> guard(gLock);
  for (const Engine* e : engines())
    if (strcasecmp(name, e->name) == 0) return e;
  return nullptr;
}

}  // namespace qx::db
