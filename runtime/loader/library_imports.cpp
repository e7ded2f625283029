// The library list: libraries found by keyword equality of their names, so
// that a second import from the same library does not load it again.
#include "loader/library_imports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/strings.h"
#include "platform/shared_library.h"

namespace qx::loader {

namespace {

// A node of the list of loaded libraries; new nodes are put at the front and none is removed.
struct Library {
  Library* next;
  QxString* name;
  void* module;
};

Library* gLibraries = nullptr;

// A library that fails to load is not added, so each later import from it tries to load it again.
void* findOrLoadLibrary(const char* name) {
  for (Library* l = gLibraries; l; l = l->next)
    if (qx::strings::keywordEqualsC(l->name, name)) return l->module;
  void* module = qx::platform::loadSharedLibrary(name);
  if (!module) return nullptr;
  Library* l = static_cast<Library*>(std::malloc(sizeof(Library)));
  *l = {gLibraries, qx::strings::fromCString(name), module};
  gLibraries = l;
  return module;
}

}  // namespace

void* resolveLibraryImport(const char* libraryAndRoutine, char* message, size_t size) {
  char library[256];
  // Splits at the first '!': "libm!cos" gives library "libm" and routine "cos", and without a '!'
  // the whole text is the library and the routine is empty.
  const char* bang = std::strchr(libraryAndRoutine, '!');
  size_t n = bang ? size_t(bang - libraryAndRoutine) : std::strlen(libraryAndRoutine);
  // snprintf cuts a library name longer than 255 characters.
  std::snprintf(library, sizeof library, "%.*s", int(n), libraryAndRoutine);
  const char* routine = bang ? bang + 1 : "";
  void* module = findOrLoadLibrary(library);
  if (!module) {
    std::snprintf(message, size,
                  "The application could not be loaded because a necessary shared library %s could not be found.",
                  library);
    return nullptr;
  }
  // On failure the message names both the routine and the library; the address, or null, is the
  // result.
  void* address = qx::platform::findLibraryRoutine(module, routine);
  if (!address)
    std::snprintf(message, size,
                  "The application could not be loaded because the routine %s could not be found in the shared "
                  "library %s.",
                  routine, library);
  return address;
}

}  // namespace qx::loader
