// Native images: making the three kinds, and the pixels of stored images
// decoded from the picture data block.
#include "graphics/native_image.h"

#include <cstring>
#include <new>

#include "graphics/colour_tables.h"

namespace qx::gfx {
namespace {

// At most 2^26 pixels (67,108,864) for a stored image, checked on its header's width × height.
constexpr int64_t kMostPixels = int64_t(1) << 26;

// A little-endian 32-bit word; the last byte is widened before shifting so that shifting by 24
// stays unsigned.
uint32_t word(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

bool knownDepth(int32_t d) { return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32; }

// Depth 32 keeps a word's low 24 bits. Depth 16 is 5-5-5 little-endian with red in bits 10 to 14,
// so 0x7C00 is pure red. Lower depths are table indices packed from the most significant bit: at
// depth 4, x = 3 is the low nibble of byte 1.
uint32_t pixelAt(const uint8_t* row, int32_t x, int32_t depth) {
  switch (depth) {
    case 32: return word(row + x * 4) & 0xFFFFFF;
    case 16: {
      uint32_t v = row[x * 2] | row[x * 2 + 1] << 8;
      return widen5(v >> 10 & 31) << 16 | widen5(v >> 5 & 31) << 8 | widen5(v & 31);
    }
    default: {
      int32_t bit = x * depth;
      uint32_t index = row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
      return tableColour(depth, index);
    }
  }
}

}  // namespace

// Rows are padded to whole 4-byte words, and the arithmetic is 64-bit so that wide rows cannot
// overflow. For example, depth 1 with width 33 gives (64 / 32) × 4 = 8 bytes.
int64_t imageRowBytes(int32_t width, int32_t depth) {
  int64_t w = width;
  switch (depth) {
    case 1: return (w + 31) / 32 * 4;
    case 2: return (w + 15) / 16 * 4;
    case 4: return (w + 7) / 8 * 4;
    case 8: return (w + 3) / 4 * 4;
    case 16: return (w + 1) / 2 * 4;
    case 32: return w * 4;
    default: return 0;
  }
}

// The first row that does not fit wholly within byteCount is zeroed (black), together with every
// row after it, and decoding stops. For example, with 3 rows of 8 bytes and byteCount 20, row 2
// would end at 24 and is blackened.
void imageDecodeRows(const uint8_t* pixels, uint32_t byteCount, int32_t depth, platform::NativeSurface* s) {
  int32_t w = platform::surfaceWidth(s), h = platform::surfaceHeight(s);
  int64_t rowBytes = imageRowBytes(w, depth);
  uint32_t* bits = platform::surfaceBits(s, true);
  for (int32_t y = 0; y < h; y++) {
    uint32_t* out = bits + int64_t(y) * w;
    if ((y + 1) * rowBytes > byteCount) {
      std::memset(out, 0, size_t(h - y) * w * 4);
      return;
    }
    const uint8_t* row = pixels + y * rowBytes;
    for (int32_t x = 0; x < w; x++) out[x] = pixelAt(row, x, depth);
  }
}

// An unknown depth is refused before any surface is made.
NativeImage* imageOffscreen(int32_t w, int32_t h, int32_t depth) {
  if (!knownDepth(depth)) return nullptr;
  platform::NativeSurface* s = platform::surfaceCreate(w, h);
  if (!s) return nullptr;
  // Below 32 bits a pixel keeps only what the depth can hold.
  platform::surfaceSetReduction(s, colourReducer(depth));
  auto* img = new NativeImage{NativeImage::Kind::Offscreen, w, h, depth, s, nullptr};
  return img;
}

// The header holds depth, width and height at bytes 0, 4 and 8. The image keeps a pointer to the
// block rather than its pixels, so the block must outlive the image.
NativeImage* imageStored(const uint8_t* block) {
  auto depth = static_cast<int32_t>(word(block)), w = static_cast<int32_t>(word(block + 4)),
       h = static_cast<int32_t>(word(block + 8));
  if (!knownDepth(depth) || w <= 0 || h <= 0 || int64_t(w) * h > kMostPixels) return nullptr;
  return new NativeImage{NativeImage::Kind::Stored, w, h, depth, nullptr, block};
}

// Images read from files are always treated as depth 32.
NativeImage* imageBitmap(platform::NativeSurface* s) {
  return new NativeImage{NativeImage::Kind::Bitmap, platform::surfaceWidth(s), platform::surfaceHeight(s), 32, s, nullptr};
}

// Null is accepted. The surface goes with the image.
void imageDestroy(NativeImage* img) {
  if (!img) return;
  platform::surfaceDestroy(img->surface);
  delete img;
}

// Offscreen and bitmap images return their surface as it is. A stored image decodes once, on first
// need, using the byte count at offset 12 and the pixels from offset 16. If making the surface
// fails, null is returned and the next call tries again.
platform::NativeSurface* imageSurface(NativeImage* img) {
  if (img->surface || img->kind != NativeImage::Kind::Stored) return img->surface;
  img->surface = platform::surfaceCreate(img->width, img->height);
  if (img->surface) imageDecodeRows(img->data + 16, word(img->data + 12), img->depth, img->surface);
  return img->surface;
}

}  // namespace qx::gfx
