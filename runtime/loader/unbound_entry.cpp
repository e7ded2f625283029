// What a call of an entry point without an implementation does: it names
// the entry point on stderr and raises a RuntimeException whose Message is
// the same text, which compiled code can catch like any other run-time error.
#include <cstdio>

#include "core/exceptions.h"
#include "loader/entry_points.h"

extern "C" void qx_unbound_entry(const char* name) {
  char text[300];
  std::snprintf(text, sizeof text, "QX: the entry point %s is not implemented in this runtime.", name);
  std::fprintf(stderr, "%s\n", text);
  qx::exceptions::raiseNewWithMessage("RuntimeException", text);
}
