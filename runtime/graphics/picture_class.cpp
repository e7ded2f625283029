// The Picture class: making pictures (newPicture, the pictures of the
// application image), their properties, and the Graphics that draws into an
// offscreen picture.
#include <cstddef>

#include "core/runtime_classes.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"
#include "graphics/picture_object.h"
#include "core/startup_hooks.h"

namespace qx::gfx {
namespace {

#pragma pack(push, 1)
// Packed layout of a Picture instance. The asserts fix the header at 16 bytes, 4-byte pointers and
// a 36-byte instance size, which the Picture class's instance size expects; moving a field breaks
// them at compile time.
struct Fields {
  QxObject header;
  int32_t transparent;
  NativeImage* image;
  QxObject* graphics;
  uint32_t reserved[2];
};
#pragma pack(pop)
static_assert(offsetof(Fields, transparent) == 16);
static_assert(offsetof(Fields, image) == 20);
static_assert(offsetof(Fields, graphics) == 24);
static_assert(sizeof(Fields) == 36, "the Picture class's instance size");

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

// DrawingPort forgets the surface while it still exists, before imageDestroy frees it. The cached
// Graphics is released first, and both fields are nulled afterwards.
void destroyPicture(QxObject* o, QxClass*) {
  Fields* f = F(o);
  if (f->image && f->image->surface) DrawingPort::forgetTarget(f->image->surface);
  qx::objects::release(f->graphics);
  imageDestroy(f->image);
  f->graphics = nullptr;
  f->image = nullptr;
}

}  // namespace

// The new picture takes the image as given, which may be null, and stores the transparent word
// unchanged.
QxObject* makePicture(NativeImage* img, int32_t transparent) {
  QxObject* o = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Picture));
  F(o)->image = img;
  F(o)->transparent = transparent;
  return o;
}

NativeImage* imageOf(QxObject* picture) { return picture ? F(picture)->image : nullptr; }
// Unlike imageOf, this expects a non-null picture.
bool pictureTransparent(QxObject* picture) { return F(picture)->transparent != 0; }

// The Graphics is made once per picture and cached in the graphics field. Each call adds a retain,
// so the caller owns one count while the cache keeps its own, which destroyPicture releases. Gives
// null when there is no image or it is not drawable.
QxObject* graphicsOfPicture(QxObject* o) {
  Fields* f = F(o);
  if (!f->image || !imageDrawable(f->image)) return nullptr;
  if (!f->graphics) f->graphics = makeGraphics(DrawingPort::forSurface(f->image->surface));
  qx::objects::retain(f->graphics);
  return f->graphics;
}

}  // namespace qx::gfx

// Start-up makes the pictures of the application image through this hook.
QxObject* qx::hooks::makePicture(const uint8_t* pictureData, uint32_t transparent) {
  return qx::gfx::makePicture(qx::gfx::imageStored(pictureData), static_cast<int32_t>(transparent));
}

using qx::gfx::F;

extern "C" {

// Gives nil when the offscreen image cannot be made; a new picture starts with Transparent 0.
QxObject* newPicture(int32_t width, int32_t height, int32_t depth) {
  qx::gfx::NativeImage* img = qx::gfx::imageOffscreen(width, height, depth);
  return img ? qx::gfx::makePicture(img, 0) : nullptr;
}

// A picture without an image reports 0 for Width and Height.
int32_t pictureWidthGetter(QxObject* o, int32_t) { return F(o)->image ? F(o)->image->width : 0; }
int32_t pictureHeightGetter(QxObject* o, int32_t) { return F(o)->image ? F(o)->image->height : 0; }
QxObject* pictureGraphicsGetter(QxObject* o, int32_t) { return qx::gfx::graphicsOfPicture(o); }
int32_t pictureTransparentGetter(QxObject* o, int32_t) { return F(o)->transparent; }
void pictureTransparentSetter(QxObject* o, int32_t, int32_t v) { F(o)->transparent = v; }

// Files are read one image each: a picture holds one image, and its
// indexed image 0 is a picture over the same pixels.
int32_t pictureImageCountGetter(QxObject* o, int32_t) { return 1; }

// Only index 0 gives a picture. A stored image is wrapped again over the same stored data. Any
// other image with a surface gets its pixels copied into a new surface of the same size, keeping
// kind and depth. The copy's Transparent is the source's. Gives nil when there is no surface or
// the copy cannot be made.
QxObject* pictureIndexedImage(QxObject* o, int32_t index) {
  qx::gfx::NativeImage* img = F(o)->image;
  if (!img || index != 0) return nullptr;
  qx::gfx::NativeImage* copy = nullptr;
  qx::platform::NativeSurface* s = qx::gfx::imageSurface(img);
  if (img->kind == qx::gfx::NativeImage::Kind::Stored) copy = qx::gfx::imageStored(img->data);
  else if (s) {
    qx::platform::NativeSurface* dup = qx::platform::surfaceCreate(img->width, img->height);
    if (!dup) return nullptr;
    const uint32_t* from = qx::platform::surfaceBits(s, false);
    uint32_t* to = qx::platform::surfaceBits(dup, true);
    // The count is an int64 product, so a 50000 x 50000 image (2.5e9 pixels) does not overflow
    // int32.
    for (int64_t i = 0; i < int64_t(img->width) * img->height; i++) to[i] = from[i];
    copy = qx::gfx::imageBitmap(dup);
    copy->kind = img->kind;
    copy->depth = img->depth;
  }
  return copy ? qx::gfx::makePicture(copy, F(o)->transparent) : nullptr;
}

}  // extern "C"

namespace qx::gfx {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
// Only Transparent has a setter; every other property is read-only.
const QxPropertyRow kProperties[] = {
    {0, "Width", "Integer", ACC(pictureWidthGetter), nullptr, 0},
    {0, "Height", "Integer", ACC(pictureHeightGetter), nullptr, 0},
    {0, "Graphics", "Graphics", ACC(pictureGraphicsGetter), nullptr, 0},
    {0, "Transparent", "Integer", ACC(pictureTransparentGetter), ACC(pictureTransparentSetter), 0},
    {0, "RGBSurface", "RGBSurface", ACC(pictureRGBSurfaceGetter), nullptr, 0},
    {0, "ImageCount", "Integer", ACC(pictureImageCountGetter), nullptr, 0},
};
#undef ACC
}  // namespace
}  // namespace qx::gfx

// destroyPicture sits in the second slot, so it runs when a Picture is destroyed.
extern const QxClassBehaviour qxClass_Picture = {
    nullptr, qx::gfx::destroyPicture, QX_ROWS(qx::gfx::kProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};
