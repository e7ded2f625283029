// Loading and starting the application image: finds the image (attached to
// the runtime's own file, or the development-mode files in the current
// folder), links it and calls its entry function.
#pragma once

namespace qx::loader {

// Returns true when the application was started (its entry function has
// returned); false after a load failure, which has already been shown.
bool loadAndStart();

}  // namespace qx::loader
