// What a call of an entry point without an implementation does: it names the
// entry point and ends the process with a failure status.
#include <cstdio>
#include <cstdlib>

#include "loader/entry_points.h"

extern "C" void qx_unbound_entry(const char* name) {
  std::fprintf(stderr, "QX: the entry point %s is not implemented in this runtime.\n", name);
  std::exit(70);
}
