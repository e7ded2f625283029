// Mouse cursor resources: how a project's cursor is stored in the image's
// resource table. The toolchain writes them, the runtime reads them; both
// use this one definition.
//
// 68 bytes: a 16 x 16 one-bit image (rows of two bytes, top row first, the
// leftmost pixel in the high bit; 1 is black), a 16 x 16 one-bit mask in the
// same form (1: the pixel shows; a black pixel always shows), then the hot
// spot's row and column as 16-bit big-endian values.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qx::cursor_resource {

constexpr int kSide = 16;
constexpr size_t kBytes = 68;

struct Cursor {
  uint8_t image[32] = {};
  uint8_t mask[32] = {};
  int hotRow = 0, hotColumn = 0;
};

inline bool bit(const uint8_t rows[32], int row, int column) {
  return (rows[row * 2 + column / 8] >> (7 - column % 8)) & 1;
}

inline void setBit(uint8_t rows[32], int row, int column) { rows[row * 2 + column / 8] |= 0x80 >> (column % 8); }

// Appends the 68 bytes to out (anything with push_back of a byte).
template <class Bytes>
void append(Bytes& out, const Cursor& c) {
  for (uint8_t b : c.image) out.push_back(b);
  for (uint8_t b : c.mask) out.push_back(b);
  for (int v : {c.hotRow, c.hotColumn}) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
  }
}

// The cursor in the n bytes at p; false when they are fewer than 68. A hot
// spot outside the 16 x 16 square is moved to its nearest edge.
inline bool read(const uint8_t* p, size_t n, Cursor* c) {
  if (n < kBytes) return false;
  for (int i = 0; i < 32; i++) {
    c->image[i] = p[i];
    c->mask[i] = p[32 + i];
  }
  auto coordinate = [](const uint8_t* q) {
    int v = static_cast<int16_t>(q[0] << 8 | q[1]);
    return v < 0 ? 0 : v >= kSide ? kSide - 1 : v;
  };
  c->hotRow = coordinate(p + 64);
  c->hotColumn = coordinate(p + 66);
  return true;
}

}  // namespace qx::cursor_resource
