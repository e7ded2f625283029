// Loading shared libraries and finding their routines: by name for the
// application's library imports, by absolute path for plug-ins.
#pragma once

namespace qx::platform {

// A handle of the loaded library, or null when it cannot be loaded.
void* loadSharedLibrary(const char* name);
// Loads a plug-in library from an absolute path with its symbols kept to
// itself (two plug-ins never bind to each other's names); null on failure,
// with the loader's message in *error when error is not null.
void* loadPluginLibrary(const char* absolutePath, const char** error);
// The routine's address, or null when the library has no such routine.
void* findLibraryRoutine(void* library, const char* routine);

}  // namespace qx::platform
