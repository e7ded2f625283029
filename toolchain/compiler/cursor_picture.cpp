// Cursor pictures: libpng's simplified reader decodes the PNG file to 8-bit
// RGBA, and each pixel becomes a bit of the cursor's image and mask.
#include "compiler/cursor_picture.h"

#include <png.h>

#include <cstring>

#include "compiler/picture_data.h"
#include "runtime/core/cursor_resource.h"

namespace qx::lang {

bool pngToCursorResource(const std::vector<uint8_t>& file, int hotColumn, int hotRow, std::vector<uint8_t>& out,
                         std::string& error) {
  namespace cr = qx::cursor_resource;
  if (!isPngFile(file)) {
    error = "not a PNG file";
    return false;
  }
  // The hot spot is a cell of the square, so each coordinate must lie in 0 to kSide - 1.
  if (hotColumn < 0 || hotColumn >= cr::kSide || hotRow < 0 || hotRow >= cr::kSide) {
    error = "the hot spot lies outside the 16 x 16 cursor";
    return false;
  }
  png_image img;
  // The simplified reader needs a zeroed png_image with only its version set before the first
  // call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) {
    error = std::string("broken PNG file (") + img.message + ")";
    png_image_free(&img);
    return false;
  }
  // The size is checked from the header alone, before the pixel buffer is allocated or decoded.
  if (img.width != cr::kSide || img.height != cr::kSide) {
    error = "a cursor is 16 x 16 pixels, not " + std::to_string(img.width) + " x " + std::to_string(img.height);
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  // With format RGBA and a row stride of 0 the rows are packed, four bytes per pixel, which the
  // indexing below relies on.
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("broken PNG file (") + img.message + ")";
    png_image_free(&img);
    return false;
  }
  cr::Cursor c;
  for (int row = 0; row < cr::kSide; row++)
    for (int column = 0; column < cr::kSide; column++) {
      const uint8_t* p = &rgba[(row * cr::kSide + column) * 4];
      // An alpha below 128 leaves both mask and image bits clear, so the pixel is transparent.
      if (p[3] < 128) continue;
      cr::setBit(c.mask, row, column);
      // Brightness uses weights 299, 587 and 114 per thousand against a threshold of 128000; pure
      // red gives 255 * 299 = 76245, so it is drawn black.
      if (p[0] * 299 + p[1] * 587 + p[2] * 114 < 128 * 1000) cr::setBit(c.image, row, column);
    }
  c.hotRow = hotRow;
  c.hotColumn = hotColumn;
  out.clear();
  cr::append(out, c);
  return true;
}

}  // namespace qx::lang
