// What a call of an entry point without an implementation does: it names
// the entry point on stderr and raises a RuntimeException whose Message is
// the same text, which compiled code can catch like any other run-time error.
// The movie player is not part of this runtime: its entry points say that
// the feature is not available.
#include <cstdio>
#include <cstring>

#include "core/exceptions.h"
#include "loader/entry_points.h"

namespace qx::entry_points {
namespace {

const char* const kMovieNames[] = {
    "RuntimeMediaPlay",   "RuntimeMediaStop",      "mediaMovieSetter",           "movieWidthGetter",
    "movieHeightGetter",  "movieBaseWidthGetter",  "movieBaseHeightGetter",      "mediaControllerWidthGetter",
    "mediaControllerHeightGetter", "openURLMovie", "FolderItemOpenMovie", "mediaGetBoundPart",
};

// The feature an unbound entry point belongs to when that whole feature is
// missing, or null.
const char* missingFeature(const char* name) {
  for (const char* m : kMovieNames)
    if (std::strcmp(name, m) == 0) return "Movies are";
  return nullptr;
}

}  // namespace
}  // namespace qx::entry_points

extern "C" void qx_unbound_entry(const char* name) {
  char text[300];
  if (const char* feature = qx::entry_points::missingFeature(name))
    std::snprintf(text, sizeof text, "QX: %s not available in this runtime (the entry point %s).", feature, name);
  else
    std::snprintf(text, sizeof text, "QX: the entry point %s is not implemented in this runtime.", name);
  std::fprintf(stderr, "%s\n", text);
  qx::exceptions::raiseNewWithMessage("RuntimeException", text);
}
