// Small value types of the user-interface layer: rectangles in the stored
// order (top, left, bottom, right; bottom and right exclusive) and the
// modifier bits of mouse and key events.
#pragma once
#include <cstdint>

namespace qx::ui {

struct Rect16 {
  int16_t top, left, bottom, right;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool contains(const Rect16& r) const {
    return top <= r.top && left <= r.left && r.bottom <= bottom && r.right <= right;
  }
  bool containsPoint(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect16&) const = default;
};
static_assert(sizeof(Rect16) == 8);

enum Modifier : int32_t { kShift = 1, kControl = 2 };

}  // namespace qx::ui
