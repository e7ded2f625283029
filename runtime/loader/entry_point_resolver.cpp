// The resolver that plug-ins get: every non-empty row of the entry-point
// table goes into a name dictionary in row order, so a repeated name keeps
// its later row; built on first demand and kept for the life of the process.
#include <cstdint>

#include "core/name_dictionary.h"
#include "core/startup_hooks.h"
#include "loader/entry_point_lookup.h"
#include "loader/entry_points.h"

namespace qx::loader {

namespace {

qx::dictionary::Dictionary* gEntryPoints = nullptr;

qx::dictionary::Dictionary* buildDictionary() {
  qx::dictionary::Dictionary* d = qx::dictionary::create();
  const qx::entry_points::Row* rows = qx::entry_points::table();
  for (int r = 0; r < qx::entry_points::kRows; r++)
    if (rows[r].name) qx::dictionary::insertC(d, rows[r].name, uint32_t(reinterpret_cast<uintptr_t>(rows[r].function)));
  return d;
}

}  // namespace

void* resolveEntryPoint(const char* name) {
  if (!name) return nullptr;
  if (!gEntryPoints) gEntryPoints = buildDictionary();
  return reinterpret_cast<void*>(uintptr_t(qx::dictionary::lookupC(gEntryPoints, name)));
}

}  // namespace qx::loader

// The plug-in host reaches the resolver through the start-up hooks.
void* qx::hooks::resolveEntryPoint(const char* name) { return qx::loader::resolveEntryPoint(name); }
