// Converts a project's cursor picture (a 16 x 16 PNG file) into the mouse
// cursor resource of the image.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::lang {

// A pixel shows where it is at least half opaque, and is black where its
// brightness is below half, else white. The hot spot must lie inside the
// 16 x 16 square. Returns false with a reason in error.
bool pngToCursorResource(const std::vector<uint8_t>& file, int hotColumn, int hotRow, std::vector<uint8_t>& out,
                         std::string& error);

}  // namespace qx::lang
