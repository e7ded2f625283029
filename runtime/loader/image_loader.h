// Loading and starting the application image: finds the image (attached to
// the runtime's own file, or the development-mode files in the current
// folder), links it and calls its entry function.
#pragma once
#include <cstddef>

namespace qx::loader {

// Returns true when the application was started (its entry function has
// returned); false after a load failure, which has already been shown.
bool loadAndStart();

// Reads, checks and links the image without starting it; the result is
// then available through qx::image::loaded(). On failure nothing of the
// image has been patched and `message` holds the text to show.
bool loadImage(char* message, size_t size);

}  // namespace qx::loader
