// Arrow corners relative to the anchor, per facing.
#include "popup_arrow_shape.h"

#include "drawing.h"

namespace mavrol {

void drawArrow(int32_t facing, int32_t x, int32_t y) {
  static const int8_t kCorners[8][6] = {
      {0, 0, 4, 4, 0, 8}, {4, 0, 0, 4, 4, 8}, {0, 4, 4, 0, 8, 4}, {0, 0, 8, 0, 4, 4},
      {0, 0, 2, 2, 0, 4}, {2, 0, 0, 2, 2, 4}, {0, 2, 2, 0, 4, 2}, {0, 0, 4, 0, 2, 2},
  };
  // Any facing outside 0 to 7 draws as facing 0 rather than indexing past the table.
  if (facing < 0 || facing > 7) facing = 0;
  // Each row holds three x, y offsets from the anchor, one per corner, and the triangle is filled
  // and outlined in black.
  const int8_t* k = kCorners[facing];
  draw::triangle({x + k[0], y + k[1]}, {x + k[2], y + k[3]}, {x + k[4], y + k[5]}, draw::kBlack, draw::kBlack);
}

}  // namespace mavrol
