// Converts picture files (BMP, PNG) into the 16-bit picture data of the image:
// depth, width, height, byte count, then 5-5-5 pixel rows, top row first,
// each row padded to a multiple of 4 bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::lang {

// From the bytes of a BMP file (uncompressed, 24 or 32 bits per pixel).
// Returns false with a reason in error.
bool bmpToPictureData(const std::vector<uint8_t>& file, std::vector<uint8_t>& out, std::string& error);

// From the bytes of a PNG file (any colour type and depth; transparent
// pixels are composed over white). Returns false with a reason in error.
bool isPngFile(const std::vector<uint8_t>& file);
bool pngToPictureData(const std::vector<uint8_t>& file, std::vector<uint8_t>& out, std::string& error);

// A project picture file, BMP or PNG by its first bytes; the file name
// only words the error for a file that is neither.
bool pictureFileToData(const std::string& name, const std::vector<uint8_t>& file, std::vector<uint8_t>& out,
                       std::string& error);

// From 0x00RRGGBB pixels, rows top first.
std::vector<uint8_t> pictureData16(int width, int height, const std::vector<uint32_t>& rgb);

}  // namespace qx::lang
