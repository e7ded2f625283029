// Picture objects: the Transparent word, the owned native image (null when
// the picture could not be made) and the cached Graphics object.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "graphics/native_image.h"

namespace qx::gfx {

// A new Picture with one count that owns the image (which may be null).
QxObject* makePicture(NativeImage* img, int32_t transparent);
NativeImage* imageOf(QxObject* picture);
bool pictureTransparent(QxObject* picture);

}  // namespace qx::gfx

extern "C" QxObject* pictureRGBSurfaceGetter(QxObject* picture, int32_t selector);
