// Drawing primitives on the toolkit's current target: windows (inside or
// outside their paint) and offscreen surfaces.
#include "platform/native_draw.h"

#include <FL/Fl.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "platform/fltk_classes.h"
#include "platform/native_surface.h"
#include "platform/surface_state.h"

namespace qx::platform {
namespace {

// Saved state of a surface target (fl_begin_offscreen's locals).
struct SurfaceFrame {
  // The toolkit's fl_window before the surface became the target; drawEndSurface puts it back.
  Window window;
  // The surface device that was current before; drawEndSurface makes it current again, so a begin
  // made while an image surface was current returns to that surface.
  Fl_Surface_Device* device;
  bool clipPushed;  // a clip was in force: drawing into the surface lifts it
};
// One frame per open drawBeginSurface, innermost last: begins may nest, and each successful begin
// needs exactly one drawEndSurface, which takes the last frame.
std::vector<SurfaceFrame> gSurfaceFrames;
// The fl_window saved by each drawBeginWindow that switched the target, innermost last.
std::vector<Window> gWindowFrames;

}  // namespace

NativeWindow* paintingWindow() { return NativeWindow::painting; }

bool drawBeginWindow(NativeWindow* w) {
  // The painting window is already current: nothing is saved, and drawEndWindow returns early for
  // it as well.
  if (w == NativeWindow::painting) return true;
  if (!w->shown() || !w->visible()) return false;
  // Saved before make_current, which changes fl_window.
  gWindowFrames.push_back(fl_window);
  w->make_current();
  return true;
}

void drawEndWindow(NativeWindow* w) {
  if (w == NativeWindow::painting) return;
  // Sends the queued requests to the server, so that drawing outside a paint appears at once.
  XFlush(fl_display);
  if (gWindowFrames.empty()) return;
  Window back = gWindowFrames.back();
  gWindowFrames.pop_back();
  // Inside another window's paint the toolkit's target is restored.
  if (NativeWindow::painting) NativeWindow::painting->make_current();
  else fl_window = back;
}

bool drawBeginSurface(NativeSurface* s) {
  // On failure nothing is pushed, so the caller must not call drawEndSurface.
  if (!surfaceSyncPixmap(s)) return false;
  // A clip of the enclosing target is in that target's coordinates; it is lifted while drawing
  // into the pixmap and restored in drawEndSurface.
  bool clipped = fl_clip_region() != 0;
  gSurfaceFrames.push_back({fl_window, Fl_Surface_Device::surface(), clipped});
  fl_window = s->pixmap;
  // The pixmap is drawn through the display device, even when an image surface was current.
  Fl_Display_Device::display_device()->set_current();
  if (clipped) fl_push_no_clip();
  return true;
}

void drawEndSurface(NativeSurface* s) {
  SurfaceFrame f = gSurfaceFrames.back();
  if (f.clipPushed) fl_pop_clip();
  gSurfaceFrames.pop_back();
  fl_window = f.window;
  f.device->set_current();
  // The pixmap now holds the newest pixels; the keyed image was made from older ones, so it is
  // dropped.
  s->newer = NativeSurface::Newer::Pixmap;
  delete s->keyed;
  s->keyed = nullptr;
  surfaceReduceDrawn(s);
}

void drawPushClip(int32_t x, int32_t y, int32_t w, int32_t h) { fl_push_clip(x, y, w, h); }
void drawPopClip() { fl_pop_clip(); }

// Splits 0x00RRGGBB: 0x336699 gives red 0x33, green 0x66, blue 0x99.
void drawSetColor(int32_t rgb) { fl_color(fl_rgb_color(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF)); }

void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) {
  // Widths 0 and 1 keep the current thin line style.
  if (width <= 1) {
    fl_line(x1, y1, x2, y2);
    return;
  }
  fl_line_style(FL_SOLID | FL_CAP_ROUND | FL_JOIN_ROUND, width);
  fl_line(x1, y1, x2, y2);
  // Back to the default style, so that later lines are not wide.
  fl_line_style(0);
}

void drawFillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w > 0 && h > 0) fl_rectf(x, y, w, h);
}

void drawOval(int32_t x, int32_t y, int32_t w, int32_t h, bool filled) {
  if (w <= 0 || h <= 0) return;
  if (filled) fl_pie(x, y, w, h, 0, 360);
  else fl_arc(x, y, w - 1, h - 1, 0, 360);
}

void drawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow, int32_t oh, bool filled) {
  if (w <= 0 || h <= 0) return;
  // A corner ellipse is never larger than the rectangle: ow 50 on w 30 becomes 30.
  ow = std::clamp(ow, 0, w);
  oh = std::clamp(oh, 0, h);
  // Below 2 the corner radius would be 0: a plain rectangle.
  if (ow < 2 || oh < 2) {
    if (filled) fl_rectf(x, y, w, h);
    else fl_rect(x, y, w, h);
    return;
  }
  int rx = ow / 2, ry = oh / 2;
  // Four quarter pies at the corners, then a full-height centre band and two side bands between
  // the corners; with w 40 and ow 10 the centre band starts at x + 5 and is 30 wide.
  if (filled) {
    fl_pie(x, y, ow, oh, 90, 180);
    fl_pie(x + w - ow, y, ow, oh, 0, 90);
    fl_pie(x, y + h - oh, ow, oh, 180, 270);
    fl_pie(x + w - ow, y + h - oh, ow, oh, 270, 360);
    fl_rectf(x + rx, y, w - 2 * rx, h);
    fl_rectf(x, y + ry, rx, h - 2 * ry);
    fl_rectf(x + w - rx, y + ry, rx, h - 2 * ry);
    return;
  }
  // The last column and the last row of the rectangle.
  int r = x + w - 1, b = y + h - 1;
  fl_arc(x, y, ow - 1, oh - 1, 90, 180);
  fl_arc(r - ow + 1, y, ow - 1, oh - 1, 0, 90);
  fl_arc(x, b - oh + 1, ow - 1, oh - 1, 180, 270);
  fl_arc(r - ow + 1, b - oh + 1, ow - 1, oh - 1, 270, 360);
  // Straight edges join the ends of the corner arcs.
  fl_xyline(x + rx, y, r - rx);
  fl_xyline(x + rx, b, r - rx);
  fl_yxline(x, y + ry, b - ry);
  fl_yxline(r, y + ry, b - ry);
}

void drawFillPolygon(const int32_t* xy, int32_t n) {
  // Fewer than three points enclose no area.
  if (n < 3) return;
  fl_begin_complex_polygon();
  for (int32_t i = 0; i < n; i++) fl_vertex(xy[2 * i], xy[2 * i + 1]);
  fl_end_complex_polygon();
}

void drawPoint(int32_t x, int32_t y) { fl_point(x, y); }

int32_t drawReadPixel(int32_t x, int32_t y) {
  uint8_t rgb[3] = {0, 0, 0};
  // An unreadable pixel comes back as black.
  if (!fl_read_image(rgb, x, y, 1, 1)) return 0;
  return rgb[0] << 16 | rgb[1] << 8 | rgb[2];
}

void drawSetFont(const FontChoice& f) {
  // A size of 0 or less means 12.
  if (openDrawing()) fl_font(toolkitFont(f), f.size > 0 ? f.size : 12);
}

FontMetrics drawFontMetrics() {
  if (!openDrawing()) return {0, 0, 0};
  // With height 14 and descent 3, ascent is 11.
  return {fl_height(), fl_height() - fl_descent(), fl_descent()};
}

int32_t drawTextWidth(const char* text, int32_t length) {
  if (length <= 0 || !openDrawing()) return 0;
  // Rounded to the nearest pixel: 37.6 gives 38.
  return static_cast<int32_t>(fl_width(text, length) + 0.5);
}

void drawText(const char* text, int32_t length, int32_t x, int32_t y, int32_t wrapWidth, bool underline) {
  if (length <= 0) return;
  if (wrapWidth <= 0) {
    fl_draw(text, length, x, y);
    // One pixel below the baseline, across the text's width.
    if (underline) fl_xyline(x, y + 1, x + drawTextWidth(text, length) - 1);
    return;
  }
  // The wrapping draw takes a terminated string, and the text has an explicit length.
  std::string s(text, length);
  int ascent = fl_height() - fl_descent();
  // The box's top is set so that the first line's baseline is at y; its height of 1 only anchors
  // the top, and the lines run down from there.
  fl_draw(s.c_str(), x, y - ascent, wrapWidth, 1, FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP,
          nullptr, 0);
}

void drawSurface(NativeSurface* s, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                 int32_t dw, int32_t dh, bool transparent) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // The source is clamped to the image; the destination shrinks with it.
  int32_t cx = std::max(sx, 0), cy = std::max(sy, 0);
  int32_t cr = std::min(sx + sw, s->w), cb = std::min(sy + sh, s->h);
  if (cr <= cx || cb <= cy) return;
  int32_t ddx = dx + int32_t(int64_t(cx - sx) * dw / sw), ddy = dy + int32_t(int64_t(cy - sy) * dh / sh);
  int32_t ddw = int32_t(int64_t(cr - cx) * dw / sw), ddh = int32_t(int64_t(cb - cy) * dh / sh);
  if (ddw <= 0 || ddh <= 0) return;
  int32_t w = cr - cx, h = cb - cy;
  // Unscaled and opaque: copied straight from the pixmap.
  if (!transparent && w == ddw && h == ddh && surfaceSyncPixmap(s)) {
    fl_copy_offscreen(ddx, ddy, w, h, s->pixmap, cx, cy);
    return;
  }
  // The keyed image covers the whole surface, so it is used as it is only when the whole surface
  // is drawn.
  Fl_RGB_Image* whole = transparent ? surfaceKeyedImage(s) : nullptr;
  std::vector<uint8_t> part;
  Fl_RGB_Image* source = whole;
  Fl_RGB_Image* made = nullptr;
  int d = transparent ? 4 : 3;
  if (!whole || w != s->w || h != s->h) {
    // The source rectangle as an image of its own.
    const uint32_t* px = surfaceBits(s, false);
    part.resize(size_t(w) * h * d);
    uint8_t* q = part.data();
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++, q += d) {
        uint32_t v = px[size_t(cy + y) * s->w + cx + x];
        q[0] = v >> 16 & 0xFF;
        q[1] = v >> 8 & 0xFF;
        q[2] = v & 0xFF;
        // Pure white becomes fully transparent; the colour bits alone are compared.
        if (transparent) q[3] = (v & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
      }
    // The image reads the bytes of part, which lives until the end of the function, after made is
    // deleted.
    source = made = new Fl_RGB_Image(part.data(), w, h, d);
  }
  if (w == ddw && h == ddh) {
    source->draw(ddx, ddy);
  } else {
    // A scaled copy is drawn, then freed.
    Fl_Image* scaled = source->copy(ddw, ddh);
    scaled->draw(ddx, ddy);
    delete scaled;
  }
  delete made;
}

NativeSurface* windowSnapshot(NativeWindow* w) {
  if (!openDrawing() || !w->shown() || !w->visible() || w->w() <= 0 || w->h() <= 0) return nullptr;
  NativeSurface* s = surfaceCreate(w->w(), w->h());
  if (!s) return nullptr;
  // The window is drawn into an image surface; the previous device is current again before any
  // return.
  Fl_Surface_Device* previous = Fl_Surface_Device::surface();
  Fl_Image_Surface shot(w->w(), w->h());
  shot.set_current();
  shot.draw(w, 0, 0);
  Fl_RGB_Image* img = shot.image();
  previous->set_current();
  // Images of fewer than three channels cannot fill the surface's RGB bits.
  if (!img || img->d() < 3) {
    delete img;
    surfaceDestroy(s);
    return nullptr;
  }
  const uint8_t* p = reinterpret_cast<const uint8_t*>(img->data()[0]);
  uint32_t* bits = surfaceBits(s, true);
  // A line size of 0 means rows of exactly w * d bytes.
  int d = img->d(), ld = img->ld() ? img->ld() : img->w() * d;
  // Only the overlap of the two sizes is copied.
  for (int y = 0; y < std::min(s->h, img->h()); y++)
    for (int x = 0; x < std::min(s->w, img->w()); x++) {
      const uint8_t* q = p + size_t(y) * ld + x * d;
      bits[size_t(y) * s->w + x] = uint32_t(q[0]) << 16 | q[1] << 8 | q[2];
    }
  delete img;
  return s;
}

bool chooseColor(int32_t* rgb) {
  uchar r = *rgb >> 16 & 0xFF, g = *rgb >> 8 & 0xFF, b = *rgb & 0xFF;
  // On cancel *rgb is left unchanged.
  if (!fl_color_chooser("Color", r, g, b)) return false;
  *rgb = r << 16 | g << 8 | b;
  return true;
}

void drawPixels(const uint8_t* rgbx, int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  if (w == dw && h == dh) {
    fl_draw_image(rgbx, dx, dy, w, h, 4, w * 4);
    return;
  }
  std::vector<uint8_t> scaled(size_t(dw) * dh * 4);
  std::vector<int32_t> column(dw);
  // The source byte offset for each destination column, rounded down to the nearest pixel: w 3 and
  // dw 6 give offsets 0, 0, 4, 4, 8, 8.
  for (int32_t x = 0; x < dw; x++) column[x] = int32_t(int64_t(x) * w / dw) * 4;
  for (int32_t y = 0; y < dh; y++) {
    // The source row is chosen the same way: y * h / dh.
    const uint8_t* from = rgbx + size_t(int64_t(y) * h / dh) * w * 4;
    uint8_t* to = scaled.data() + size_t(y) * dw * 4;
    for (int32_t x = 0; x < dw; x++, to += 4) std::copy_n(from + column[x], 4, to);
  }
  fl_draw_image(scaled.data(), dx, dy, dw, dh, 4, dw * 4);
}

}  // namespace qx::platform
