// Where a new window goes: the native kind and default placement of each
// Frame, and the offset that a placement applies to the bounds.
#pragma once
#include <cstdint>

#include "ui/ui_types.h"

namespace qx::ui {

struct FrameStyle {
  int32_t kind;
  int32_t defaultPlacement;
};
FrameStyle frameStyle(int32_t frame);  // frames outside 0..7 as 0

// The placement actually used: the window's own unless 0.
int32_t effectivePlacement(int32_t frame, int32_t placement);

// The bounds offset by the placement, then kept on the screen; screenWidth
// also serves the vertical term of centred windows.
Rect16 placeBounds(const Rect16& r, int32_t placement, int32_t screenWidth, int32_t screenHeight);
Rect16 keptOnScreen(const Rect16& r, int32_t screenWidth, int32_t screenHeight);

}  // namespace qx::ui
