// The resolver that plug-ins get: every non-empty row of the entry-point
// table goes into a name dictionary in row order, so a repeated name keeps
// its later row; built on first demand and kept for the life of the process.
#include <cstdint>

#include "core/name_dictionary.h"
#include "loader/entry_point_lookup.h"
#include "loader/entry_points.h"

namespace qx::loader {

namespace {

qx::dict::Dictionary* gEntryPoints = nullptr;

qx::dict::Dictionary* buildDictionary() {
  qx::dict::Dictionary* d = qx::dict::create();
  const qx::entry::Row* rows = qx::entry::table();
  for (int r = 0; r < qx::entry::kRows; r++)
    if (rows[r].name) qx::dict::insertC(d, rows[r].name, uint32_t(reinterpret_cast<uintptr_t>(rows[r].function)));
  return d;
}

}  // namespace

void* resolveEntryPoint(const char* name) {
  if (!name) return nullptr;
  if (!gEntryPoints) gEntryPoints = buildDictionary();
  return reinterpret_cast<void*>(uintptr_t(qx::dict::lookupC(gEntryPoints, name)));
}

}  // namespace qx::loader
