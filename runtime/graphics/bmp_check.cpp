// BMP files: the file header, the information header's sizes and the pixel
// data they promise, all checked against the file's length.
#include "graphics/bmp_check.h"

namespace qx::gfx {
namespace {

uint32_t u16(const uint8_t* p) { return p[0] | p[1] << 8; }
// Bytes are read little-endian. The top byte is widened to uint32_t before shifting by 24, so it
// never lands in int's sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

constexpr size_t kFileHeader = 14;
constexpr int64_t kMostPixels = int64_t(1) << 26;

bool fail(std::string& why, const char* text) {
  why = text;
  return false;
}

}  // namespace

bool bmpConsistent(const uint8_t* b, size_t n, std::string& why) {
  if (n < 2 || b[0] != 'B' || b[1] != 'M') return fail(why, "the file does not start with \"BM\"");
  // 26 bytes hold the file header plus the smallest, 12-byte, information header. Larger headers
  // are covered by the check two lines below.
  if (n < kFileHeader + 12) return fail(why, "the file is shorter than its headers");
  uint32_t offset = u32(b + 10), infoSize = u32(b + 14);
  if (infoSize != 12 && (infoSize < 40 || infoSize > 124)) return fail(why, "the information header has an unknown size");
  if (kFileHeader + infoSize > n) return fail(why, "the information header runs past the end of the file");
  if (offset < kFileHeader + infoSize || offset > n) return fail(why, "the pixel data offset lies outside the file");
  int64_t w, h;
  uint32_t bits, compression = 0;
  if (infoSize == 12) {
    w = u16(b + 18);
    // The 12-byte header's height is a signed 16-bit value; a negative height is turned positive
    // below.
    h = int16_t(u16(b + 20));
    bits = u16(b + 24);
  } else {
    w = int32_t(u32(b + 18));
    h = int32_t(u32(b + 22));
    bits = u16(b + 28);
    compression = u32(b + 30);
  }
  if (h < 0) h = -h;
  // w and h are 64-bit, so w * h cannot overflow. 8192 × 8192 equals the 2^26 limit and passes.
  if (w <= 0 || h <= 0 || w * h > kMostPixels) return fail(why, "the image has no size or is too large");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(why, "the bits per pixel are not 1, 4, 8, 16, 24 or 32");
  if (compression == 0 || compression == 3) {
    // Rows are padded to 4 bytes: w = 3 at 24 bits gives (72 + 31) / 32 * 4 = 12. Compression 1
    // and 2 pass without this size check.
    int64_t row = (w * bits + 31) / 32 * 4;
    if (row * h > int64_t(n - offset)) return fail(why, "the pixel data is shorter than the image");
  } else if (compression != 1 && compression != 2) {
    return fail(why, "the compression is not one of the BMP kinds");
  }
  return true;
}

}  // namespace qx::gfx
