// The registered engines: the built-in one first, then those added at run
// time (a database plug-in), found by name without regard to case.
#include <strings.h>

#include <mutex>
#include <vector>

#include "db/db_engine.h"

namespace qx::db {
namespace {

std::mutex gLock;
std::vector<const Engine*>& added() {
  static std::vector<const Engine*> engines;
  return engines;
}

}  // namespace

void registerEngine(const Engine* e) {
  if (!e || !e->name) return;
  std::lock_guard<std::mutex> guard(gLock);
  added().push_back(e);
}

const Engine* findEngine(const char* name) {
  if (!name || !*name || strcasecmp(name, builtinEngine()->name) == 0) return builtinEngine();
  std::lock_guard<std::mutex> guard(gLock);
  for (const Engine* e : added())
    if (strcasecmp(name, e->name) == 0) return e;
  return nullptr;
}

}  // namespace qx::db
