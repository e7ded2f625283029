// A whole link: read the objects and the resource table, link, write the
// development-mode files or the executable.
#include "atomic_file.h"
#include "image_linker.h"
#include "image_writer.h"

namespace qx::link {

std::string link(const LinkRequest& request) {
  if (request.output.empty()) return "no output given";
  // Paths are read first, in request order, and request.objects are appended after them, so
  // objects read from files come before the ones given in memory; the first unreadable path ends
  // the link with its message.
  std::vector<ObjectFile> objects(request.objectPaths.size());
  for (size_t i = 0; i < objects.size(); i++) {
    objects[i].name = request.objectPaths[i];
    if (auto e = files::readWholeFile(objects[i].name, objects[i].bytes); !e.empty()) return e;
  }
  objects.insert(objects.end(), request.objects.begin(), request.objects.end());
  std::vector<uint8_t> resources;
  bool haveResources = !request.resourcePath.empty();
  if (haveResources) {
    if (auto e = files::readWholeFile(request.resourcePath, resources); !e.empty()) return e;
    // The table is checked before linking, so a bad resource file fails before any linking work is
    // done.
    if (auto e = imagefile::checkResourceTable(request.resourcePath, resources); !e.empty()) return e;
  }
  image::Image image;
  if (auto e = linkObjects(objects, image); !e.empty()) return e;
  const std::vector<uint8_t>* table = haveResources ? &resources : nullptr;
  // The table pointer is null when no resource path was given; an empty runtimePath selects
  // development-mode files under output, otherwise the image is attached to the runtime and
  // written to output.
  if (request.runtimePath.empty()) return imagefile::writeDevelopmentFiles(request.output, image, table);
  return imagefile::attachImage(request.runtimePath, image, table, request.output);
}

}  // namespace qx::link
