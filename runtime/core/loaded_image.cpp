// The process-wide record of the loaded application image.
#include "core/loaded_image.h"

namespace qx::image {

namespace {
LoadedImage gLoaded{};
}

const LoadedImage& loaded() { return gLoaded; }
void setLoaded(const LoadedImage& image) { gLoaded = image; }

}  // namespace qx::image
