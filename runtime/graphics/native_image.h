// The native image behind a Picture, of one of three kinds: an offscreen
// image that can be drawn into, a stored image over picture data of the
// application image, and a bitmap image read from a file. Each keeps its
// pixels in a surface (stored images make theirs on first need).
#pragma once
#include <cstdint>

#include "platform/native_surface.h"

namespace qx::gfx {

struct NativeImage {
  enum class Kind { Offscreen, Stored, Bitmap };
  Kind kind;
  int32_t width = 0, height = 0, depth = 32;
  platform::NativeSurface* surface = nullptr;
  const uint8_t* data = nullptr;  // stored: the picture data block
};

// An offscreen image of a depth the pictures know (1, 2, 4, 8, 16, 32),
// every pixel white; null for other depths and sizes it cannot make.
NativeImage* imageOffscreen(int32_t w, int32_t h, int32_t depth);
// A stored image over a picture data block; null when its header is not one.
NativeImage* imageStored(const uint8_t* block);
// A bitmap image that takes the surface.
NativeImage* imageBitmap(platform::NativeSurface* s);
void imageDestroy(NativeImage* img);
// The pixels (made from the data block for stored images); null when they
// cannot be made.
platform::NativeSurface* imageSurface(NativeImage* img);
// Only offscreen images can be drawn into and give their pixels.
inline bool imageDrawable(const NativeImage* img) { return img->kind == NativeImage::Kind::Offscreen; }
// White pixels see-through (when the picture is Transparent): stored
// images of depth 16 and images read from files.
inline bool imageKeyable(const NativeImage* img) {
  return (img->kind == NativeImage::Kind::Stored && img->depth == 16) || img->kind == NativeImage::Kind::Bitmap;
}

// Bytes per row of a bitmap of that width and depth (rows padded to 4
// bytes); 0 for depths without a layout.
int64_t imageRowBytes(int32_t width, int32_t depth);
// Decodes the pixel rows of a picture data block of that header into the
// surface; byteCount bytes at most are read, rows beyond them stay black.
void imageDecodeRows(const uint8_t* pixels, uint32_t byteCount, int32_t depth, platform::NativeSurface* s);

}  // namespace qx::gfx
