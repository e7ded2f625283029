// Shared libraries through dlopen and dlsym. Libraries stay loaded for the
// life of the process.
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace qx::platform {

void* loadSharedLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_GLOBAL); }

void* loadPluginLibrary(const char* absolutePath, const char** error) {
  if (absolutePath[0] != '/') return nullptr;  // a path with "/" is never searched for
  void* h = dlopen(absolutePath, RTLD_NOW | RTLD_LOCAL);
  if (!h && error) *error = dlerror();
  return h;
}

void* findLibraryRoutine(void* library, const char* routine) { return dlsym(library, routine); }

}  // namespace qx::platform
