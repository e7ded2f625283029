// Colour tables by depth and reducing colours to them.
#include "graphics/colour_tables.h"

namespace qx::gfx {
namespace {

// The channels of a 0x00RRGGBB colour, each 0 to 255.
int32_t red(uint32_t c) { return c >> 16 & 0xFF; }
int32_t green(uint32_t c) { return c >> 8 & 0xFF; }
int32_t blue(uint32_t c) { return c & 0xFF; }

// Squared distance in RGB space, which is enough because it is only compared, never used as a
// length; the largest, 3 × 255², fits easily in an int32_t.
int32_t distance(uint32_t a, uint32_t b) {
  int32_t r = red(a) - red(b), g = green(a) - green(b), l = blue(a) - blue(b);
  return r * r + g * g + l * l;
}

// The nearest of the 2^depth entries (depths 1, 2 and 4: a few greys).
uint32_t nearestEntry(int32_t depth, uint32_t c) {
  // Starts from entry 0 and replaces it only on a strictly smaller distance, so of equally near
  // entries the first one wins.
  uint32_t best = tableColour(depth, 0);
  for (uint32_t i = 1; i < (1u << depth); i++)
    if (distance(c, tableColour(depth, i)) < distance(c, best)) best = tableColour(depth, i);
  return best;
}

// The colour cube of depth 8: each component to the nearest multiple of 51.
uint32_t nearestInCube(uint32_t c) {
  // Rounds each channel to the nearest multiple of 51: 25 gives (50 / 51) × 51 = 0, 26 gives 51,
  // and 255 gives 280 / 51 = 5, so 255.
  auto level = [](int32_t v) { return uint32_t((v + 25) / 51 * 51); };
  return level(red(c)) << 16 | level(green(c)) << 8 | level(blue(c));
}

// Drops the low 3 bits, then widens back to 8 bits. For example, 200 gives 25, and widen5 turns
// that into 200 | 6 = 206.
uint32_t cutTo555(uint32_t c) {
  return widen5(red(c) >> 3) << 16 | widen5(green(c) >> 3) << 8 | widen5(blue(c) >> 3);
}

uint32_t reduce1(uint32_t c) { return nearestEntry(1, c); }
uint32_t reduce2(uint32_t c) { return nearestEntry(2, c); }
uint32_t reduce4(uint32_t c) { return nearestEntry(4, c); }

}  // namespace

uint32_t tableColour(int32_t depth, uint32_t i) {
  switch (depth) {
    // Entry 0 is white and any other index is black.
    case 1: return i ? 0x000000 : 0xFFFFFF;
    case 2: {
      static const uint32_t k[4] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
      return k[i & 3];
    }
    case 4: {
      // Sixteen even greys from white down to black: i = 0 gives 255, i = 1 gives 238, i = 15
      // gives 0.
      uint32_t v = 255 - i * 255 / 15;
      return v << 16 | v << 8 | v;
    }
    default:
      // A 6×6×6 colour cube with the index read in base 6 as red, green and blue. For example, 43
      // gives 51,51,51 and 215 gives white.
      if (i >= 216) return 0;
      return (i / 36 * 51) << 16 | (i / 6 % 6 * 51) << 8 | i % 6 * 51;
  }
}

ColourReducer colourReducer(int32_t depth) {
  switch (depth) {
    case 1: return reduce1;
    case 2: return reduce2;
    case 4: return reduce4;
    case 8: return nearestInCube;
    case 16: return cutTo555;
    default: return nullptr;
  }
}

uint32_t reduceColour(int32_t depth, uint32_t c) {
  ColourReducer r = colourReducer(depth);
  // Only the colour's low 24 bits are reduced; a depth without a reducer returns c untouched.
  return r ? r(c & 0xFFFFFF) : c;
}

}  // namespace qx::gfx
