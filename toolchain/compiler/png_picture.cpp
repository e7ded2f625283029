// PNG reading for project pictures: libpng's simplified reader decodes any
// colour type and bit depth to 8-bit RGB, composing transparent pixels over
// white (the colour that a picture's Transparent setting leaves out), and
// the pixels go through the same 16-bit encoder as BMP files.
#include <png.h>

#include <cstring>

#include "compiler/picture_data.h"

namespace qx::lang {

namespace {

constexpr uint32_t kMaxSide = 8192;  // as for BMP files

bool fail(png_image& img, std::string& error, const std::string& what) {
  error = what;
  png_image_free(&img);
  return false;
}

}  // namespace

bool isPngFile(const std::vector<uint8_t>& file) {
  return file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0;
}

bool pngToPictureData(const std::vector<uint8_t>& file, std::vector<uint8_t>& out, std::string& error) {
  if (!isPngFile(file)) {
    error = "not a PNG file";
    return false;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, file.data(), file.size()))
    return fail(img, error, std::string("broken PNG file (") + img.message + ")");
  if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide)
    return fail(img, error, "unreasonable PNG size");
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&img, &white, rgb.data(), 0, nullptr))
    return fail(img, error, std::string("broken PNG file (") + img.message + ")");
  std::vector<uint32_t> pixels(static_cast<size_t>(img.width) * img.height);
  for (size_t i = 0; i < pixels.size(); i++)
    pixels[i] = static_cast<uint32_t>(rgb[3 * i]) << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  out = pictureData16(static_cast<int>(img.width), static_cast<int>(img.height), pixels);
  png_image_free(&img);
  return true;
}

}  // namespace qx::lang
