// The runtime entry-point table: the named functions compiled code imports
// and plug-ins ask for by name.
#pragma once
#include <cstdint>

namespace qx::entry_points {

constexpr int kRows = 1050;       // rows 0 to 1,049
constexpr int kFilledRows = 866;  // rows 0 to 865 carry names
constexpr int kDistinctNames = 864;

struct Row {
  const char* name;  // null marks an empty row
  void* function;    // the implementation, or a stub that reports the call
  uint32_t reserved[2];
};
static_assert(sizeof(Row) == 16, "entry-point rows are four words");

// The table, built on first use.
const Row* table();
// True when row i is bound to a real implementation rather than a stub.
bool implemented(int row);
// The runtime's own entry points beyond the table (own_entry_names.def):
// the function named `name` (ASCII case ignored), or null.
void* findOwn(const char* name);
// Writes "NAME implemented|stub" per distinct name, then "N of 864 implemented", then the
// runtime's own entry points.
void printListing(void* file /* FILE* */);

}  // namespace qx::entry_points

// Called by the stub of an entry point that has no implementation yet.
extern "C" void qx_unbound_entry(const char* name);
