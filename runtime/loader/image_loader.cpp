// Placeholder until the image reader and linker land: reports that no
// application image could be loaded.
#include "loader/image_loader.h"

#include <cstdio>

namespace qx::loader {

bool loadAndStart() {
  std::fprintf(stderr, "QX App: no application image could be loaded.\n");
  return false;
}

}  // namespace qx::loader
