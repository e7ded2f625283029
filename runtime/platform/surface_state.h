// The toolkit side of an offscreen surface, shared by the files that make,
// draw into and draw from surfaces.
#pragma once
#include <FL/Fl_Image.H>
#include <FL/x.H>

#include <cstdint>
#include <vector>

namespace qx::platform {

struct NativeSurface {
  int32_t w = 0, h = 0;
  std::vector<uint32_t> bits;
  Fl_Offscreen pixmap = 0;
  // Which copy holds the last change: the pixels, the pixmap, or both alike.
  enum class Newer { Bits, Pixmap, Neither } newer = Newer::Bits;
  Fl_RGB_Image* keyed = nullptr;  // the transparent image, while the pixels stand
  std::vector<uint8_t> keyedData;
  uint32_t (*reduce)(uint32_t colour) = nullptr;
};

// After drawing into a surface with a colour reduction: the pixels, read
// back and reduced, are the truth again (the pixmap gets them next time).
void surfaceReduceDrawn(NativeSurface* s);
// Brings the pixmap up to date with the pixels; false without a display.
bool surfaceSyncPixmap(NativeSurface* s);
// The image of the pixels with white see-through (made once per change).
Fl_RGB_Image* surfaceKeyedImage(NativeSurface* s);
// Opens the display and makes sure a graphics context exists for drawing
// without a window; false without a display.
bool openDrawing();

}  // namespace qx::platform
