// Offscreen surfaces: images with client-side 32-bit pixels (0x00RRGGBB,
// rows of width words, top row first) that can also be drawn into with the
// toolkit. The pixels are the truth; the toolkit's server-side copy is made
// when drawing needs it and read back when the pixels are next asked for.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

struct NativeSurface;

// A surface of w x h pixels, all white; null when the size is not positive
// or too large for memory.
NativeSurface* surfaceCreate(int32_t w, int32_t h);
void surfaceDestroy(NativeSurface* s);
int32_t surfaceWidth(const NativeSurface* s);
int32_t surfaceHeight(const NativeSurface* s);
// The pixels, brought up to date with what was drawn. A caller that will
// change them passes forWriting, so the next drawing takes the change.
uint32_t* surfaceBits(NativeSurface* s, bool forWriting);
// A colour reduction for every pixel drawn into the surface (a picture of a
// low depth keeps only the colours it can hold); null for none.
void surfaceSetReduction(NativeSurface* s, uint32_t (*reduce)(uint32_t colour));

// Reads an image file of any kind the toolkit knows (BMP, PNG, JPEG, GIF,
// XPM and others); null with the reason in error when it cannot. Pixels
// that are not opaque are composed over white; seeThrough (when given)
// tells whether the image had any.
NativeSurface* surfaceFromImageFile(const char* path, std::string& error, bool* seeThrough = nullptr);
// Decodes PNG file bytes held in memory (as the clipboard gives them).
NativeSurface* surfaceFromEncodedImage(const std::string& png, std::string& error);

}  // namespace qx::platform
