// BMP headers checked against the file before any pixel is read, and the
// pixel rows of picture data blocks at every depth, including blocks whose
// byte count is shorter than their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/bmp_check.h"
#include "graphics/native_image.h"

namespace {

// A 24-bit BMP of w x h with its pixel data, headers as given.
std::vector<uint8_t> bmp(int32_t w, int32_t h, uint32_t offset = 54, uint32_t infoSize = 40, uint16_t bits = 24) {
  int64_t pixels = (int64_t(w) * bits + 31) / 32 * 4 * (h < 0 ? -h : h);
  std::vector<uint8_t> b(54 + size_t(std::min<int64_t>(pixels, 1 << 16)), 0);  // huge ones: headers only
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  b[0] = 'B', b[1] = 'M';
  put32(2, uint32_t(b.size()));
  put32(10, offset);
  put32(14, infoSize);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  b[26] = 1;
  std::memcpy(&b[28], &bits, 2);
  return b;
}

TEST(BmpCheck, ConsistentFilesPassAndEachBrokenSizeIsNamed) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  std::vector<uint8_t> cut = bmp(10, 10);
  cut.resize(cut.size() - 1);
  std::vector<uint8_t> noMark = bmp(2, 2);
  noMark[0] = 'X';
  const Case cases[] = {
      {"plain", bmp(10, 10), true},
      {"top-down", bmp(3, -4), true},
      {"no BM", noMark, false},
      {"pixels cut short", cut, false},
      {"offset past the end", bmp(2, 2, 100000), false},
      {"offset inside the headers", bmp(2, 2, 20), false},
      {"info header of size 7", bmp(2, 2, 54, 7), false},
      {"info header past the end", bmp(1, 1, 54, 124), false},
      {"zero width", bmp(0, 5), false},
      {"3 bits per pixel", bmp(2, 2, 54, 40, 3), false},
      {"too large", bmp(100000, 100000), false},
      {"only the mark", {'B', 'M'}, false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(qx::gfx::bmpConsistent(c.bytes.data(), c.bytes.size(), why), c.ok) << c.what << ": " << why;
    if (!c.ok) EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(PictureData, RowLengthsFollowTheDepth) {
  struct Case {
    int32_t width, depth;
    int64_t bytes;
  } const cases[] = {{9, 1, 4}, {33, 1, 8}, {9, 2, 4}, {17, 2, 8}, {9, 4, 8}, {9, 8, 12},
                     {9, 16, 20}, {200, 16, 400}, {9, 32, 36}, {9, 24, 0}};
  for (const Case& c : cases) EXPECT_EQ(qx::gfx::imageRowBytes(c.width, c.depth), c.bytes) << c.width << " " << c.depth;
}

TEST(PictureData, PixelsOfEachDepthAndAShortBlock) {
  // Depth 16: white, pure red, pure green, then 0x7FFF with bit 15 set.
  const uint8_t rows16[] = {0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03, 0xFF, 0xFF};
  qx::platform::NativeSurface* s = qx::platform::surfaceCreate(4, 1);
  qx::gfx::imageDecodeRows(rows16, sizeof rows16, 16, s);
  const uint32_t* px = qx::platform::surfaceBits(s, false);
  EXPECT_EQ(px[0], 0xFFFFFFu);
  EXPECT_EQ(px[1], 0xFF0000u);
  EXPECT_EQ(px[2], 0x00FF00u);
  EXPECT_EQ(px[3], 0xFFFFFFu);
  qx::platform::surfaceDestroy(s);

  // Depth 1 (white, black), 4 (greys from white) and 8 (the 6x6x6 cube).
  const uint8_t row1[] = {0x40, 0, 0, 0};
  const uint8_t row4[] = {0x0F, 0, 0, 0};
  const uint8_t row8[] = {5, 215, 216, 0};
  struct Case {
    int32_t depth;
    const uint8_t* row;
    uint32_t first, second;
  } const cases[] = {{1, row1, 0xFFFFFF, 0x000000}, {4, row4, 0xFFFFFF, 0x000000}, {8, row8, 0x0000FF, 0xFFFFFF}};
  for (const Case& c : cases) {
    s = qx::platform::surfaceCreate(2, 1);
    qx::gfx::imageDecodeRows(c.row, 4, c.depth, s);
    px = qx::platform::surfaceBits(s, false);
    EXPECT_EQ(px[0], c.first) << c.depth;
    EXPECT_EQ(px[1], c.second) << c.depth;
    qx::platform::surfaceDestroy(s);
  }

  // A block that holds one of its two rows: the second stays black, and
  // nothing is read past the byte count.
  s = qx::platform::surfaceCreate(2, 2);
  const uint8_t oneRow[] = {0xFF, 0x7F, 0xFF, 0x7F};
  qx::gfx::imageDecodeRows(oneRow, sizeof oneRow, 16, s);
  px = qx::platform::surfaceBits(s, false);
  EXPECT_EQ(px[1], 0xFFFFFFu);
  EXPECT_EQ(px[2], 0u);
  EXPECT_EQ(px[3], 0u);
  qx::platform::surfaceDestroy(s);
}

}  // namespace
