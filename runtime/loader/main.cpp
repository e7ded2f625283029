// Process entry of the runtime executable.
#include <cstdio>
#include <cstring>

#include "loader/entry_points.h"
#include "loader/image_loader.h"
#include "loader/locator_section.h"
#include "qx_version.h"

int main(int argc, char** argv) {
  // Developer query used by `qxc entry-points`: which entry points this
  // runtime implements.
  if (argc == 2 && std::strcmp(argv[1], "--qx-entry-points") == 0) {
    qx::entry_points::printListing(stdout);
    return 0;
  }
  // The bare runtime tells its version; a runtime that carries an
  // application leaves every argument to the application.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0 && !qx::locator::read().attached) {
    std::printf("qxrt %s\n", QX_VERSION);
    return 0;
  }
  return qx::loader::loadAndStart() ? 0 : 1;
}
