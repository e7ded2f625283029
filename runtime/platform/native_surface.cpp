// Offscreen surfaces: client-side pixels, the pixmap the toolkit draws into,
// keeping the two alike, and reading image files into surfaces.
#include "platform/native_surface.h"

#include <FL/Fl.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/fl_draw.H>

#include <new>

#include "platform/native_ui.h"
#include "platform/surface_state.h"

namespace qx::platform {
namespace {

constexpr int64_t kMostPixels = int64_t(1) << 26;  // 64 Mpixels, 256 MB of pixels

// Drops the cached keyed image along with its pixel data; shrink_to_fit hands that memory back,
// since a large surface's copy is large too.
void dropKeyed(NativeSurface* s) {
  delete s->keyed;
  s->keyed = nullptr;
  s->keyedData.clear();
  s->keyedData.shrink_to_fit();
}

// The pixmap's pixels into the client-side copy.
void readBack(NativeSurface* s) {
  // The pixmap is read as packed RGB, 3 bytes per pixel in row order, which matches the order of
  // bits, and each pixel is packed into 0x00RRGGBB.
  std::vector<uint8_t> rgb(size_t(s->w) * s->h * 3);
  fl_begin_offscreen(s->pixmap);
  fl_read_image(rgb.data(), 0, 0, s->w, s->h);
  fl_end_offscreen();
  const uint8_t* p = rgb.data();
  for (uint32_t& px : s->bits) {
    px = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    p += 3;
  }
}

// Any image of the toolkit as 0x00RRGGBB pixels; alpha is composed over
// white. True when some pixel was not opaque.
bool copyPixels(Fl_Image* img, NativeSurface* s) {
  bool seeThrough = false;
  const char* const* data = img->data();
  // An ld of 0 means the rows are packed, w * d bytes apart.
  int d = img->d(), ld = img->ld() ? img->ld() : img->w() * d;
  auto base = reinterpret_cast<const uint8_t*>(data[0]);
  for (int y = 0; y < s->h; y++) {
    const uint8_t* p = base + size_t(y) * ld;
    for (int x = 0; x < s->w; x++, p += d) {
      // Depths 1 and 2 are grey, so the one grey byte serves all three channels; alpha is the
      // second byte at depth 2, the fourth at depth 4, and 255 otherwise.
      int r = p[0], g = d >= 3 ? p[1] : p[0], b = d >= 3 ? p[2] : p[0];
      int a = d == 2 ? p[1] : d == 4 ? p[3] : 255;
      seeThrough = seeThrough || a != 255;
      // Over white, half-transparent black (r 0, a 128) gives (0 * 128 + 255 * 127) / 255 = 127.
      r = (r * a + 255 * (255 - a)) / 255;
      g = (g * a + 255 * (255 - a)) / 255;
      b = (b * a + 255 * (255 - a)) / 255;
      s->bits[size_t(y) * s->w + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
  }
  return seeThrough;
}

}  // namespace

bool openDrawing() {
  if (!displayOpen()) return false;
  fl_open_display();
  // Drawing offscreen needs a graphics context even outside a window's drawing, so one is made on
  // the root window when none exists.
  if (!fl_gc) fl_gc = XCreateGC(fl_display, RootWindow(fl_display, fl_screen), 0, nullptr);
  return true;
}

NativeSurface* surfaceCreate(int32_t w, int32_t h) {
  // The product is taken in 64 bits so it cannot overflow: 8192 x 8192 is exactly the limit and
  // passes, while 8193 x 8192 fails.
  if (w <= 0 || h <= 0 || int64_t(w) * h > kMostPixels) return nullptr;
  auto* s = new (std::nothrow) NativeSurface;
  if (!s) return nullptr;
  s->w = w;
  s->h = h;
  // A new surface starts white, which is also the colour surfaceKeyedImage makes transparent.
  s->bits.assign(size_t(w) * h, 0x00FFFFFF);
  return s;
}

void surfaceDestroy(NativeSurface* s) {
  if (!s) return;
  if (s->pixmap) fl_delete_offscreen(s->pixmap);
  dropKeyed(s);
  delete s;
}

int32_t surfaceWidth(const NativeSurface* s) { return s->w; }
int32_t surfaceHeight(const NativeSurface* s) { return s->h; }

uint32_t* surfaceBits(NativeSurface* s, bool forWriting) {
  // newer records which copy is ahead; drawing into the pixmap since the last sync means its
  // pixels must be read back before the bits are handed out.
  if (s->newer == NativeSurface::Newer::Pixmap) {
    readBack(s);
    s->newer = NativeSurface::Newer::Neither;
  }
  if (forWriting) {
    // A writer makes the bits newer, so the next surfaceSyncPixmap copies them to the pixmap, and
    // the keyed image made from the old bits is dropped.
    s->newer = NativeSurface::Newer::Bits;
    dropKeyed(s);
  }
  return s->bits.data();
}

void surfaceSetReduction(NativeSurface* s, uint32_t (*reduce)(uint32_t colour)) { s->reduce = reduce; }

void surfaceReduceDrawn(NativeSurface* s) {
  // This acts only after drawing into the pixmap: each pixel read back passes through reduce, and
  // the bits become newer so the next sync pushes the reduced colours out.
  if (!s->reduce || s->newer != NativeSurface::Newer::Pixmap) return;
  readBack(s);
  for (uint32_t& px : s->bits) px = s->reduce(px);
  s->newer = NativeSurface::Newer::Bits;
}

bool surfaceSyncPixmap(NativeSurface* s) {
  if (!openDrawing()) return false;
  if (!s->pixmap) {
    s->pixmap = fl_create_offscreen(s->w, s->h);
    // A new pixmap holds nothing yet, so the bits are marked newer and copied below.
    s->newer = NativeSurface::Newer::Bits;
  }
  // When neither copy is newer, or the pixmap is, the pixmap already holds the latest pixels.
  if (s->newer != NativeSurface::Newer::Bits) return true;
  // Row by row, so that a large surface needs no second full copy.
  std::vector<uint8_t> row(size_t(s->w) * 3);
  fl_begin_offscreen(s->pixmap);
  for (int32_t y = 0; y < s->h; y++) {
    const uint32_t* px = s->bits.data() + size_t(y) * s->w;
    for (int32_t x = 0; x < s->w; x++) {
      row[x * 3] = px[x] >> 16 & 0xFF;
      row[x * 3 + 1] = px[x] >> 8 & 0xFF;
      row[x * 3 + 2] = px[x] & 0xFF;
    }
    fl_draw_image(row.data(), 0, y, s->w, 1, 3);
  }
  fl_end_offscreen();
  s->newer = NativeSurface::Newer::Neither;
  return true;
}

Fl_RGB_Image* surfaceKeyedImage(NativeSurface* s) {
  // The keyed image stays cached until the bits are written; a fresh one reads the bits through
  // surfaceBits, which first brings in any drawing.
  if (s->keyed) return s->keyed;
  const uint32_t* px = surfaceBits(s, false);
  s->keyedData.resize(size_t(s->w) * s->h * 4);
  uint8_t* q = s->keyedData.data();
  for (size_t i = 0; i < size_t(s->w) * s->h; i++, q += 4) {
    q[0] = px[i] >> 16 & 0xFF;
    q[1] = px[i] >> 8 & 0xFF;
    q[2] = px[i] & 0xFF;
    // Pure white, whatever the top byte holds, becomes fully transparent, and every other colour
    // is opaque.
    q[3] = (px[i] & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
  }
  // Fl_RGB_Image made from a data pointer does not copy the pixels, so keyedData must live as long
  // as keyed; dropKeyed frees the two together.
  s->keyed = new Fl_RGB_Image(s->keyedData.data(), s->w, s->h, 4);
  return s->keyed;
}

NativeSurface* surfaceFromImageFile(const char* path, std::string& error, bool* seeThrough) {
  static bool registered = false;
  // The image formats are registered on the first call only, so that Fl_Shared_Image can decode
  // them.
  if (!registered) fl_register_images();
  registered = true;
  Fl_Shared_Image* shared = Fl_Shared_Image::get(path);
  if (!shared) {
    error = "not an image file the runtime can read";
    return nullptr;
  }
  Fl_Image* img = shared;
  Fl_RGB_Image* converted = nullptr;
  // A pixmap (XPM, GIF) is lines of text: its colours first. Colour names
  // are looked up on the display, so that is needed.
  if (shared->count() > 1) {
    if (openDrawing()) {
      Fl_Pixmap pixmap(shared->data());
      // Transparent pixmap pixels are composed over FL_WHITE; if drawing cannot open, converted
      // stays null and the file is reported as not decodable.
      converted = new Fl_RGB_Image(&pixmap, FL_WHITE);
    }
    img = converted;
  }
  NativeSurface* s = nullptr;
  // Only one data array at 1 to 4 bytes per pixel is accepted, since that is the form copyPixels
  // reads through data()[0].
  if (!img || img->w() <= 0 || img->h() <= 0 || img->d() < 1 || img->d() > 4 || img->count() != 1) {
    error = "the image's data could not be decoded";
  } else if (!(s = surfaceCreate(img->w(), img->h()))) {
    error = "the image is too large";
  } else {
    bool clear = copyPixels(img, s);
    if (seeThrough) *seeThrough = clear;
  }
  delete converted;
  // The shared image is released rather than deleted, as Fl_Shared_Image counts its users;
  // converted may be null, and deleting null does nothing.
  shared->release();
  return s;
}

NativeSurface* surfaceFromEncodedImage(const std::string& png, std::string& error) {
  // The PNG is decoded from the bytes in memory, with no file name.
  Fl_PNG_Image img(nullptr, reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size()));
  NativeSurface* s = nullptr;
  if (img.fail() || img.w() <= 0 || img.h() <= 0 || img.d() < 1 || img.d() > 4 || img.count() != 1)
    error = "the picture's data could not be decoded";
  else if (!(s = surfaceCreate(img.w(), img.h())))
    error = "the picture is too large";
  else
    copyPixels(&img, s);
  return s;
}

}  // namespace qx::platform
