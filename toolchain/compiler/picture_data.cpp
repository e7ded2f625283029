// BMP reading, the choice between BMP and PNG files, and 16-bit picture
// data encoding.
#include "compiler/picture_data.h"

#include <cctype>
#include <cstring>

namespace qx::lang {

namespace {

// Reads four bytes at the given offset as a little-endian value; the top byte is widened to
// uint32_t before the shift by 24 so the int promotion never reaches the sign bit.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
void put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int k = 0; k < 4; k++) o.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

}  // namespace

std::vector<uint8_t> pictureData16(int width, int height, const std::vector<uint32_t>& rgb) {
  // Each pixel takes 2 bytes and the row is rounded up to a multiple of 4: a width of 3 gives (4 /
  // 2) * 4 = 8 bytes, which is 6 bytes of pixels and 2 of padding.
  uint32_t row = static_cast<uint32_t>((width + 1) / 2 * 4);
  std::vector<uint8_t> o;
  put32(o, 16);
  put32(o, static_cast<uint32_t>(width));
  put32(o, static_cast<uint32_t>(height));
  put32(o, row * static_cast<uint32_t>(height));
  for (int y = 0; y < height; y++) {
    size_t start = o.size();
    for (int x = 0; x < width; x++) {
      uint32_t p = rgb[static_cast<size_t>(y) * width + x];
      // Keeps the top 5 bits of each 8-bit channel and leaves bit 15 at 0: 0xFF8000 gives red 31,
      // green 16 and blue 0, so 0x7C00 | 0x0200 = 0x7E00, stored low byte first.
      uint16_t v = static_cast<uint16_t>(((p >> 19) & 0x1F) << 10 | ((p >> 11) & 0x1F) << 5 | ((p >> 3) & 0x1F));
      o.push_back(static_cast<uint8_t>(v));
      o.push_back(static_cast<uint8_t>(v >> 8));
    }
    while (o.size() - start < row) o.push_back(0);
  }
  return o;
}

bool bmpToPictureData(const std::vector<uint8_t>& f, std::vector<uint8_t>& out, std::string& error) {
  // 54 bytes is a 14-byte file header plus a 40-byte info header, which covers every field read
  // below.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  uint32_t pixels = le32(f, 10);
  int32_t width = static_cast<int32_t>(le32(f, 18));
  int32_t rawHeight = static_cast<int32_t>(le32(f, 22));
  uint16_t bpp = le16(f, 28);
  uint32_t compression = le32(f, 30);
  // Compression 3 is accepted only for 32 bits; its masks are not read, and the bytes are taken as
  // blue, green, red like an uncompressed file.
  if ((bpp != 24 && bpp != 32) || (compression != 0 && !(compression == 3 && bpp == 32))) {
    error = "only uncompressed 24- and 32-bit BMP files are supported";
    return false;
  }
  bool topDown = rawHeight < 0;
  // A negative height means the rows are stored top first; the value is negated in 64 bits so that
  // the most negative int32_t cannot overflow.
  int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error = "unreasonable BMP size";
    return false;
  }
  // Stored rows are padded to 4 bytes: a width of 5 at 24 bits is 15 bytes, so the stride is 16.
  size_t stride = (static_cast<size_t>(width) * (bpp / 8) + 3) & ~size_t{3};
  // pixels is checked against the size first so that the subtraction cannot wrap; with both sides
  // at most 8192, stride * height fits in size_t.
  if (pixels > f.size() || stride * height > f.size() - pixels) {
    error = "BMP file is truncated";
    return false;
  }
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  for (int64_t y = 0; y < height; y++) {
    // In a bottom-up file, output row y comes from stored row height - 1 - y.
    size_t src = pixels + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (int32_t x = 0; x < width; x++) {
      const uint8_t* p = &f[src + static_cast<size_t>(x) * (bpp / 8)];
      rgb[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    }
  }
  out = pictureData16(width, static_cast<int>(height), rgb);
  return true;
}

bool pictureFileToData(const std::string& name, const std::vector<uint8_t>& file, std::vector<uint8_t>& out,
                       std::string& error) {
  // The contents decide the format, checked in order: the PNG signature, then "BM".
  if (isPngFile(file)) return pngToPictureData(file, out, error);
  if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return bmpToPictureData(file, out, error);
  auto endsWith = [&](const char* ext) {
    size_t n = std::strlen(ext);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; i++)
      if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != ext[i]) return false;
    return true;
  };
  // The extension check ignores case, so "Logo.PNG" with neither signature gets "not a PNG file".
  error = endsWith(".png") ? "not a PNG file" : endsWith(".bmp") ? "not a BMP file" : "not a BMP or PNG file";
  return false;
}

}  // namespace qx::lang
