// RGBSurface: direct 32-bit access to the pixels of an offscreen picture.
// Whatever the picture's depth, its pixels are kept as 0x00RRGGBB words, so
// the surface is a 32-bit view of every offscreen picture; a pixel set in a
// picture of a lower depth keeps the colour that depth can hold.
#include <cstddef>

#include "core/runtime_classes.h"
#include "graphics/colour_tables.h"
#include "graphics/picture_object.h"

namespace {

#pragma pack(push, 1)
struct Fields {
  QxObject header;
  QxObject* picture;
  int32_t width, height;
  uint32_t* bits;
  int32_t rowLength;
  uint32_t reserved[2];
};
#pragma pack(pop)
static_assert(offsetof(Fields, picture) == 16);
static_assert(offsetof(Fields, bits) == 28);
static_assert(sizeof(Fields) == 44, "the RGBSurface class's instance size");

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

void destroySurface(QxObject* o, QxClass*) {
  qx::objects::release(F(o)->picture);
  F(o)->picture = nullptr;
}

// The pixels, up to date with what the picture's Graphics drew; null when
// the point is outside.
uint32_t* pixel(QxObject* o, int32_t x, int32_t y, bool forWriting) {
  Fields* f = F(o);
  if (x < 0 || y < 0 || x >= f->width || y >= f->height) return nullptr;
  qx::platform::NativeSurface* s = qx::gfx::imageOf(f->picture)->surface;
  return qx::platform::surfaceBits(s, forWriting) + int64_t(y) * f->width + x;
}

}  // namespace

extern "C" {

QxObject* pictureRGBSurfaceGetter(QxObject* picture, int32_t) {
  qx::gfx::NativeImage* img = qx::gfx::imageOf(picture);
  if (!img || !qx::gfx::imageDrawable(img)) return nullptr;
  QxObject* o = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::RGBSurface));
  Fields* f = F(o);
  qx::objects::retain(picture);
  f->picture = picture;
  f->width = img->width;
  f->height = img->height;
  f->bits = qx::platform::surfaceBits(img->surface, false);
  f->rowLength = img->width * 4;
  return o;
}

int32_t rgbSurfaceGetPixel(QxObject* o, int32_t x, int32_t y) {
  uint32_t* p = pixel(o, x, y, false);
  return p ? static_cast<int32_t>(*p) : 0;
}

void rgbSurfaceSetPixel(QxObject* o, int32_t x, int32_t y, int32_t colour) {
  uint32_t* p = pixel(o, x, y, true);
  if (!p) return;
  int32_t depth = qx::gfx::imageOf(F(o)->picture)->depth;
  *p = depth == 32 ? static_cast<uint32_t>(colour) : qx::gfx::reduceColour(depth, static_cast<uint32_t>(colour));
}

}  // extern "C"

extern const QxClassBehaviour qxClass_RGBSurface = {
    nullptr, destroySurface, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};
