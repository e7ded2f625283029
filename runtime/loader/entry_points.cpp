// Builds the entry-point table from entry_point_names.def. Each name is a
// weak reference: a runtime file that defines the function binds it; a name
// without a definition is bound to a generated stub that reports the call, so
// an image that merely imports it still loads.
#include "loader/entry_points.h"

#include <cstdio>

// Weak declarations of every entry point. This file includes no other
// runtime header, so the placeholder type cannot clash with the real ones.
#define QX_ENTRY(n) extern "C" void n() __attribute__((weak));
#define QX_ENTRY_AGAIN(n)
#include "loader/entry_point_names.def"
#undef QX_ENTRY
#undef QX_ENTRY_AGAIN
#define QX_OWN_ENTRY(n) extern "C" void n() __attribute__((weak));
#include "loader/own_entry_names.def"
#undef QX_OWN_ENTRY

namespace {

#define QX_ENTRY(n) \
  void stub_##n() { qx_unbound_entry(#n); }
#define QX_ENTRY_AGAIN(n)
#include "loader/entry_point_names.def"
#undef QX_ENTRY
#undef QX_ENTRY_AGAIN

struct Binding {
  const char* name;
  void (*impl)();
  void (*stub)();
};

const Binding kBindings[] = {
#define QX_ENTRY(n) {#n, n, stub_##n},
#define QX_ENTRY_AGAIN(n) {#n, n, stub_##n},
#include "loader/entry_point_names.def"
#undef QX_ENTRY
#undef QX_ENTRY_AGAIN
};
static_assert(sizeof(kBindings) / sizeof(kBindings[0]) == qx::entry_points::kFilledRows);

#define QX_OWN_ENTRY(n) \
  void stub_##n() { qx_unbound_entry(#n); }
#include "loader/own_entry_names.def"
#undef QX_OWN_ENTRY

const Binding kOwnBindings[] = {
#define QX_OWN_ENTRY(n) {#n, n, stub_##n},
#include "loader/own_entry_names.def"
#undef QX_OWN_ENTRY
};

bool sameNameIgnoringCase(const char* a, const char* b) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
  for (; *a && fold(*a) == fold(*b); a++, b++) {
  }
  return fold(*a) == fold(*b);
}

qx::entry_points::Row gTable[qx::entry_points::kRows];
bool gBuilt = false;

void build() {
  for (int i = 0; i < qx::entry_points::kFilledRows; i++) {
    const Binding& b = kBindings[i];
    gTable[i].name = b.name;
    gTable[i].function = reinterpret_cast<void*>(b.impl ? b.impl : b.stub);
  }
  gBuilt = true;
}

}  // namespace

namespace qx::entry_points {

const Row* table() {
  if (!gBuilt) build();
  return gTable;
}

bool implemented(int row) {
  return row >= 0 && row < kFilledRows && kBindings[row].impl != nullptr;
}

void* findOwn(const char* name) {
  for (const Binding& b : kOwnBindings)
    if (sameNameIgnoringCase(b.name, name)) return reinterpret_cast<void*>(b.impl ? b.impl : b.stub);
  return nullptr;
}

void printListing(void* out) {
  FILE* f = static_cast<FILE*>(out);
  int done = 0;
  // Rows 864 and 865 repeat earlier names: list each name once.
  for (int i = 0; i < kDistinctNames; i++) {
    bool ok = implemented(i);
    done += ok;
    std::fprintf(f, "%s %s\n", kBindings[i].name, ok ? "implemented" : "stub");
  }
  std::fprintf(f, "%d of %d implemented\n", done, kDistinctNames);
  for (const Binding& b : kOwnBindings) std::fprintf(f, "%s %s (beyond the table)\n", b.name, b.impl ? "implemented" : "stub");
}

}  // namespace qx::entry_points
