// Picture access for plug-ins. A picture description is four words that a
// plug-in keeps beside the picture it holds: the native image, its depth,
// its width and its height; drawing goes into whatever drawing context the
// host has made current (a pane's paint), in its coordinates.
#include <cstring>

#include "graphics/native_image.h"
#include "graphics/picture_object.h"
#include "platform/native_draw.h"

namespace {

struct Description {
  qx::gfx::NativeImage* image;
  int32_t depth;
  int32_t width, height;
};
static_assert(sizeof(Description) == 16);

}  // namespace

extern "C" {

void lockPictureDescription(QxObject* picture, Description* d) {
  if (!d) return;
  std::memset(d, 0, sizeof(*d));
  qx::gfx::NativeImage* img = picture ? qx::gfx::imageOf(picture) : nullptr;
  if (!img) return;
  *d = Description{img, img->depth, img->width, img->height};
}

void unlockPictureDescription(QxObject*, Description* d) {
  if (d) std::memset(d, 0, sizeof(*d));
}

// Draws the whole picture scaled into (left, top, right, bottom).
void drawPicturePrimitive(QxObject* picture, Description*, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  qx::gfx::NativeImage* img = picture ? qx::gfx::imageOf(picture) : nullptr;
  if (!img || right <= left || bottom <= top) return;
  qx::platform::NativeSurface* s = qx::gfx::imageSurface(img);
  if (!s) return;
  bool transparent = qx::gfx::pictureTransparent(picture) && qx::gfx::imageKeyable(img);
  qx::platform::drawSurface(s, 0, 0, img->width, img->height, left, top, right - left, bottom - top, transparent);
}

// Nothing is cached per picture on this side of the boundary.
void ZOLTPictureClearCache(QxObject*) {}

// A new picture (one count) holding a copy of the described image's pixels;
// null when the description holds no image or the copy cannot be made.
QxObject* ZOLTBuildPictureFromPictureDescription(const Description* d) {
  if (!d || !d->image) return nullptr;
  qx::platform::NativeSurface* from = qx::gfx::imageSurface(d->image);
  qx::gfx::NativeImage* copy = from ? qx::gfx::imageOffscreen(d->width, d->height, 32) : nullptr;
  qx::platform::NativeSurface* to = copy ? qx::gfx::imageSurface(copy) : nullptr;
  if (!to) {
    if (copy) qx::gfx::imageDestroy(copy);
    return nullptr;
  }
  std::memcpy(qx::platform::surfaceBits(to, true), qx::platform::surfaceBits(from, false),
              size_t(d->width) * size_t(d->height) * 4);
  return qx::gfx::makePicture(copy, 0);
}

}  // extern "C"
