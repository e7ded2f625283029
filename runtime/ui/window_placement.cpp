// Frames and placements of new windows.
#include "ui/window_placement.h"

namespace qx::ui {

FrameStyle frameStyle(int32_t frame) {
  static const FrameStyle kStyles[8] = {{8, 4}, {3, 2}, {2, 2}, {1, 0}, {4, 2}, {5, 2}, {6, 4}, {9, 0}};
  return kStyles[frame >= 0 && frame < 8 ? frame : 0];
}

int32_t effectivePlacement(int32_t frame, int32_t placement) {
  return placement != 0 ? placement : frameStyle(frame).defaultPlacement;
}

Rect16 placeBounds(const Rect16& r, int32_t placement, int32_t screenWidth, int32_t screenHeight) {
  int32_t dx = 0, dy = 0;
  switch (placement) {
    case 0: dx = 4, dy = 100; break;
    case 1:
    case 2:
    case 3:
      dx = (screenWidth - r.right) / 2;
      dy = (screenWidth - r.bottom) / 4;
      break;
    case 4: dx = 10, dy = 50; break;
    default: break;
  }
  Rect16 placed = {int16_t(r.top + dy), int16_t(r.left + dx), int16_t(r.bottom + dy), int16_t(r.right + dx)};
  return keptOnScreen(placed, screenWidth, screenHeight);
}

// Moves r as little as needed to lie wholly on the screen; a window larger
// than the screen keeps its top left corner on it.
Rect16 keptOnScreen(const Rect16& r, int32_t screenWidth, int32_t screenHeight) {
  int32_t left = r.left, top = r.top;
  if (left + r.width() > screenWidth) left = screenWidth - r.width();
  if (top + r.height() > screenHeight) top = screenHeight - r.height();
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  return {int16_t(top), int16_t(left), int16_t(top + r.height()), int16_t(left + r.width())};
}

}  // namespace qx::ui
