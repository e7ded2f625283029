// The linker's index of the entry-point table: an open-addressing hash of
// row numbers keyed by the ASCII-folded name, filled in row order so that of
// two equal names the first row stays. It gives the same answer as scanning
// rows 0 to 1,049 for the first case-insensitive match, at hash cost, which
// matters for images with hundreds of imports. A name no row carries may
// still be one of the runtime's own entry points beyond the table.
#include <cstdint>

#include "loader/entry_point_lookup.h"
#include "loader/entry_points.h"

namespace qx::loader {

namespace {

constexpr uint32_t kSlots = 4096;  // power of two, well above the row count
int16_t gSlots[kSlots];            // row + 1; 0 is an empty slot
bool gBuilt = false;

char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool sameName(const char* a, const char* b) {
  for (; *a && fold(*a) == fold(*b); a++, b++) {
  }
  return fold(*a) == fold(*b);
}

uint32_t hashName(const char* s) {
  uint32_t h = 2166136261u;
  for (; *s; s++) h = (h ^ uint8_t(fold(*s))) * 16777619u;
  return h;
}

void build() {
  const qx::entry_points::Row* rows = qx::entry_points::table();
  for (int r = 0; r < qx::entry_points::kRows; r++) {
    if (!rows[r].name) continue;
    uint32_t i = hashName(rows[r].name) & (kSlots - 1);
    while (gSlots[i] && !sameName(rows[gSlots[i] - 1].name, rows[r].name)) i = (i + 1) & (kSlots - 1);
    if (!gSlots[i]) gSlots[i] = int16_t(r + 1);
  }
  gBuilt = true;
}

}  // namespace

void* findEntryPoint(const char* name) {
  if (!gBuilt) build();
  const qx::entry_points::Row* rows = qx::entry_points::table();
  for (uint32_t i = hashName(name) & (kSlots - 1); gSlots[i]; i = (i + 1) & (kSlots - 1))
    if (sameName(rows[gSlots[i] - 1].name, name)) return rows[gSlots[i] - 1].function;
  return qx::entry_points::findOwn(name);
}

}  // namespace qx::loader
