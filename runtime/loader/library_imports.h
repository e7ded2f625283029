// Library imports ("!X" names): routines of shared libraries, each library
// loaded once and kept for the life of the process.
#pragma once
#include <cstddef>

namespace qx::loader {

// Resolves "library!routine" (the import name after its "!X"). Null on
// failure, with the load-failure message in `message`.
void* resolveLibraryImport(const char* libraryAndRoutine, char* message, size_t size);

}  // namespace qx::loader
