// The colours that pictures of depths below 32 can hold: the colour tables
// of depths 1, 2, 4 and 8, the 5-5-5 pixels of depth 16, and reducing any
// colour to the one such a picture keeps.
#pragma once
#include <cstdint>

namespace qx::gfx {

// Entry i of the colour table of depth 1, 2, 4 or 8 (0x00RRGGBB).
uint32_t tableColour(int32_t depth, uint32_t i);
// 5 bits widened to 8, so that 31 gives 255 and 0 gives 0.
inline uint32_t widen5(uint32_t v) { return v << 3 | v >> 2; }

// The colour a pixel of a picture of that depth keeps when c is drawn or
// set: the nearest entry of the colour table (depths 1 to 8, the first of
// equally near ones), the 5-5-5 colour with each component cut to 5 bits
// (16), c itself (32).
uint32_t reduceColour(int32_t depth, uint32_t c);
// The reduction of a depth as a function of the colour; null for 32.
using ColourReducer = uint32_t (*)(uint32_t c);
ColourReducer colourReducer(int32_t depth);

}  // namespace qx::gfx
