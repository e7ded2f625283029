// Loading shared libraries by name and finding their routines, for the
// application's library imports.
#pragma once

namespace qx::platform {

// A handle of the loaded library, or null when it cannot be loaded.
void* loadSharedLibrary(const char* name);
// The routine's address, or null when the library has no such routine.
void* findLibraryRoutine(void* library, const char* routine);

}  // namespace qx::platform
