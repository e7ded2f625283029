// Resolving the imports of a validated image before anything is patched:
// entry points by name, library routines, and deferred member imports.
#pragma once
#include <cstddef>

#include "loader/image_format.h"
#include "loader/image_patcher.h"

namespace qx::loader {

// Number of import entries in the code fixup block.
uint32_t countImports(const qx::image::Blocks& b);
// Fills targets[k] for import entry k (block order). False, with the
// load-failure message, when a library or routine is missing or a plain
// name is no entry point of this runtime. Deferred imports are not patched.
bool resolveImports(const qx::image::Blocks& b, qx::image::ImportTarget* targets, char* message, size_t size);
// Puts the deferred imports of the block on the deferred list, in block
// order (so the last met is resolved first).
void queueDeferredImports(const qx::image::Blocks& b);

}  // namespace qx::loader
