// Colour helpers: RGB, HSV and CMY to a Colour and back, and the colour
// picker. A Colour is 0x00RRGGBB.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/native_draw.h"

namespace {

int32_t clampByte(int32_t v) { return std::clamp(v, 0, 255); }

// A component in 0 ... 1 as a byte: truncated toward zero, then clamped.
int32_t unitByte(double v) { return std::isnan(v) ? 0 : clampByte(static_cast<int32_t>(std::clamp(v * 255, -1.0, 256.0))); }

int32_t pack(int32_t r, int32_t g, int32_t b) { return r << 16 | g << 8 | b; }

double red(int32_t c) { return (c >> 16 & 0xFF) / 255.0; }
double green(int32_t c) { return (c >> 8 & 0xFF) / 255.0; }
double blue(int32_t c) { return (c & 0xFF) / 255.0; }

}  // namespace

extern "C" {

int32_t RuntimeRGB(int32_t r, int32_t g, int32_t b) { return pack(clampByte(r), clampByte(g), clampByte(b)); }

int32_t readColorRed(int32_t c) { return c >> 16; }
int32_t readColorGreen(int32_t c) { return c >> 8 & 0xFF; }
int32_t readColorBlue(int32_t c) { return c & 0xFF; }

int32_t RuntimeHSV(double h, double s, double v) {
  if (s == 0) {
    int32_t grey = unitByte(v);
    return pack(grey, grey, grey);
  }
  if (!(h >= 0 && h < 1)) h = 0;
  h *= 6;
  int i = static_cast<int>(h);
  double f = h - i;
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r, g, b;
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  return pack(unitByte(r), unitByte(g), unitByte(b));
}

// Rounded to the nearest byte, so that a reader's value gives the colour back.
int32_t RuntimeCMY(double c, double m, double y) {
  auto byte = [](double v) { return std::isnan(v) ? 0 : clampByte(static_cast<int32_t>(std::lround(std::clamp((1 - v) * 255, -1.0, 256.0)))); };
  return pack(byte(c), byte(m), byte(y));
}

double readColorCyan(int32_t c) { return 1 - red(c); }
double readColorMagenta(int32_t c) { return 1 - green(c); }
double readColorYellow(int32_t c) { return 1 - blue(c); }

double readColorValue(int32_t c) { return std::max({red(c), green(c), blue(c)}); }

double readColorSaturation(int32_t c) {
  double hi = readColorValue(c), lo = std::min({red(c), green(c), blue(c)});
  return hi == 0 ? 0 : (hi - lo) / hi;
}

double readColorHue(int32_t c) {
  double r = red(c), g = green(c), b = blue(c);
  double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  if (d == 0) return 0;
  double h = hi == r ? (g - b) / d : hi == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  h /= 6;
  return h < 0 ? h + 1 : h;
}

// The picker starts at *c; on OK the choice replaces it.
int32_t selectColor(int32_t* c) {
  if (!c) return 0;
  int32_t rgb = *c & 0xFFFFFF;
  if (!qx::platform::chooseColor(&rgb)) return 0;
  *c = rgb;
  return 1;
}

}  // extern "C"
