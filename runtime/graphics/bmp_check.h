// Checking a BMP file before its pixels are read: the "BM" mark and every
// size in its headers against the file's length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qx::gfx {

// True when the bytes (the whole file) hold a BMP file whose headers and
// pixel data are consistent; otherwise why is set.
bool bmpConsistent(const uint8_t* bytes, size_t n, std::string& why);

}  // namespace qx::gfx
