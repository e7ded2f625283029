// The filled arrow of PopupArrow and of the BevelButton's menu, by facing:
// 0 East, 1 West, 2 North, 3 South, 4 to 7 the small forms of the same.
#pragma once
#include <cstdint>

namespace mavrol {

void drawArrow(int32_t facing, int32_t x, int32_t y);

}  // namespace mavrol
