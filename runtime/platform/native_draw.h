// Drawing with the toolkit: the targets a drawing port can draw into (a
// window, or an offscreen surface that keeps its pixels on the client side
// too), and the primitives. Coordinates are pixels of the target; colours
// are 0x00RRGGBB; text is UTF-8 with an explicit length.
//
// When drawing reaches the screen: inside a window's paint the toolkit has
// made the window's back buffer current and everything drawn there is shown
// at the end of the paint. Drawing outside a paint (a Graphics object kept
// by the program, drawing from a mouse handler) goes straight into the
// window on the screen, past the back buffer: it shows at once and stays
// until that area of the window is painted again, as drawing into a
// window outside its paint does on any system that repaints on demand.
// Programs that want their drawing to last draw it in Paint.
#pragma once
#include <cstdint>

#include "platform/native_ui.h"

namespace qx::platform {

struct NativeSurface;

// The window a paint is running for, or null: drawing into it needs no
// target switch.
NativeWindow* paintingWindow();

// Makes the window the drawing target. False (and nothing to end) when the
// window is not on the screen.
bool drawBeginWindow(NativeWindow* w);
void drawEndWindow(NativeWindow* w);
// Makes the surface the drawing target. False without a display.
bool drawBeginSurface(NativeSurface* s);
void drawEndSurface(NativeSurface* s);

void drawPushClip(int32_t x, int32_t y, int32_t w, int32_t h);
void drawPopClip();

void drawSetColor(int32_t rgb);
// A solid line of the given width; wide lines have round ends.
void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width);
void drawFillRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Ellipse in the rectangle: a one-pixel outline, or filled without outline.
void drawOval(int32_t x, int32_t y, int32_t w, int32_t h, bool filled);
// Rounded rectangle with corner ellipses of ow x oh.
void drawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh, bool filled);
// Fills the polygon of n points (x, y pairs), even-odd rule.
void drawFillPolygon(const int32_t* xy, int32_t n);
void drawPoint(int32_t x, int32_t y);
// The pixel of the current target, as 0x00RRGGBB.
int32_t drawReadPixel(int32_t x, int32_t y);

void drawSetFont(const FontChoice& f);
struct FontMetrics {
  int32_t height, ascent, descent;
};
FontMetrics drawFontMetrics();
int32_t drawTextWidth(const char* text, int32_t length);
// One line with its baseline at y, or (wrapWidth > 0) word-wrapped lines in
// the box from (x, y - ascent) of that width.
void drawText(const char* text, int32_t length, int32_t x, int32_t y, int32_t wrapWidth, bool underline);

// Draws the source rectangle of the surface (clamped to it) into the
// destination rectangle, scaled to fit; transparent leaves the target
// unchanged under white (0x00FFFFFF) pixels.
void drawSurface(NativeSurface* s, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                 int32_t dw, int32_t dh, bool transparent);

// Draws w x h pixels of 4 bytes each (red, green, blue, one unused; rows
// top first, w * 4 bytes apart) into the destination rectangle, scaled to
// fit (nearest pixel): the pictures of a movie, straight from its decoder.
void drawPixels(const uint8_t* rgbx, int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t dw, int32_t dh);

// The window's contents (its own drawing and its widgets) as a new surface,
// or null when it cannot be drawn.
NativeSurface* windowSnapshot(NativeWindow* w);

// The system's colour picker: on OK stores the choice and returns true.
bool chooseColor(int32_t* rgb);

}  // namespace qx::platform
