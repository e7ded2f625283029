// Graphics against plain toolkit code, in one run: 100,000 small rectangles
// filled into a 1024x768 picture, and a 1024x768 picture drawn 1,000 times
// into another. The baseline draws the same into toolkit pixmaps.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdio>

#include "bench_clock.h"
#include "core/runtime_classes.h"
#include "platform/native_ui.h"

extern "C" {
QxObject* newPicture(int32_t width, int32_t height, int32_t depth);
QxObject* pictureGraphicsGetter(QxObject* picture, int32_t selector);
void graphicsForeColorSetter(QxObject* g, int32_t selector, int32_t colour);
void RuntimeGraphicsFillRect(QxObject* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawPicture(QxObject* g, QxObject* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh);
}

namespace {

constexpr int kRects = 100000, kDraws = 1000, kW = 1024, kH = 768;

// Keeps x within 0..1015, so a 6-wide rectangle ends by 1021 inside the 1024-wide picture; for
// example, i = 30 gives 1110 % 1016 = 94.
int rectX(int i) { return (i * 37) % (kW - 8); }
// Keeps y within 0..759, so a 6-high rectangle ends by 765 inside the 768-high picture. At i =
// 99,999 the product 9,099,909 still fits in an int.
int rectY(int i) { return (i * 91) % (kH - 8); }

void report(const char* what, double ours, double plain) {
  // A ratio above 1 means the runtime took longer than the toolkit.
  std::printf("%-40s runtime %8.1f ms  toolkit %8.1f ms  ratio %.2f\n", what, ours * 1e3, plain * 1e3, ours / plain);
}

}  // namespace

int main() {
  if (!qx::platform::displayOpen()) {
    std::printf("graphics benchmark skipped: no display\n");
    return 0;
  }
  fl_open_display();
  qx::runtime_classes::buildAll();
  QxObject* target = newPicture(kW, kH, 32);
  QxObject* source = newPicture(kW, kH, 32);
  // Every runtime draw below goes through g and lands in target.
  QxObject* g = pictureGraphicsGetter(target, 0);
  Fl_Offscreen plainTarget = fl_create_offscreen(kW, kH), plainSource = fl_create_offscreen(kW, kH);
  // The toolkit's fill and copy calls draw with fl_gc, so a graphics context is made on the
  // offscreen pixmap if opening the display left none.
  if (!fl_gc) fl_gc = XCreateGC(fl_display, plainTarget, 0, nullptr);

  double ours, plain;
  qxbench::bestPair(
      3,
      [&] {
        for (int i = 0; i < kRects; i++) {
          // The product wraps in unsigned arithmetic and is masked to 24 bits. The baseline
          // computes the same value, so both loops draw the same colour sequence.
          graphicsForeColorSetter(g, 0, i * 2654435761u & 0xFFFFFF);
          RuntimeGraphicsFillRect(g, rectX(i), rectY(i), 6, 6);
        }
        // XSync waits until the X server has carried out the queued requests, so the drawing
        // itself falls inside the timed region.
        XSync(fl_display, False);
      },
      [&] {
        // All toolkit drawing goes into the pixmap until the matching fl_end_offscreen.
        fl_begin_offscreen(plainTarget);
        for (int i = 0; i < kRects; i++) {
          unsigned c = i * 2654435761u & 0xFFFFFF;
          // Splits the 24-bit value into red, green and blue bytes; for example, 0x123456 gives
          // 0x12, 0x34 and 0x56.
          fl_color(fl_rgb_color(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF));
          fl_rectf(rectX(i), rectY(i), 6, 6);
        }
        fl_end_offscreen();
        XSync(fl_display, False);
      },
      ours, plain);
  report("fill 100,000 rectangles", ours, plain);

  qxbench::bestPair(
      3,
      [&] {
        for (int i = 0; i < kDraws; i++) RuntimeGraphicsDrawPicture(g, source, 0, 0, -10000, -10000, 0, 0, -10000, -10000);
        XSync(fl_display, False);
      },
      [&] {
        fl_begin_offscreen(plainTarget);
        // Copies the whole kW x kH source pixmap to the target's origin on each pass.
        for (int i = 0; i < kDraws; i++) fl_copy_offscreen(0, 0, kW, kH, plainSource, 0, 0);
        fl_end_offscreen();
        XSync(fl_display, False);
      },
      ours, plain);
  report("draw a 1024x768 picture 1,000 times", ours, plain);
  return 0;
}
