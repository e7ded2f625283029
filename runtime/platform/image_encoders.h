// Encoding pixels into PNG and JPEG file bytes with the system's image
// libraries. Pixels are 0x00RRGGBB, rows of width words, top row first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::platform {

// An 8-bit RGB PNG; with whiteClear, an RGBA one whose pure white pixels
// (0xFFFFFF) have alpha 0 and all others alpha 255. False with the reason
// in error when the library fails.
bool encodePng(const uint32_t* pixels, int32_t w, int32_t h, bool whiteClear, std::vector<uint8_t>& out,
               std::string& error);
// A baseline JPEG of quality 1 to 100 (higher keeps more detail).
bool encodeJpeg(const uint32_t* pixels, int32_t w, int32_t h, int32_t quality, std::vector<uint8_t>& out,
                std::string& error);

}  // namespace qx::platform
