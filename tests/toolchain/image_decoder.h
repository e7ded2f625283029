// A small independent reader of application images for the tests: decodes
// the fixup and relocation streams the way the runtime does, reads attached
// images back from an executable, and "loads" an image at chosen addresses.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "image_blocks.h"

namespace qxtest {

struct DecodedImport {
  std::string name;
  uint32_t head = 0;
  std::vector<uint32_t> sites;  // the chain, followed through the code block
};

struct DecodedFixups {
  std::vector<uint32_t> dataFixups;
  std::vector<DecodedImport> imports;
};

// Decodes the fixup block and follows each import chain; fails the test on
// a malformed stream, a link outside the code or a site that is not a call.
DecodedFixups decodeFixups(const qx::image::Image& image);

// The data relocation block as 16-bit words.
std::vector<uint16_t> relocationWords(const qx::image::Image& image);

// Data offsets relocated by the block, with the base each one gets ('C' code, 'D' data).
std::map<uint32_t, char> decodeRelocations(const qx::image::Image& image);

uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at);

// Reads the four blocks at `offset` of an executable (each a u32 length and bytes).
qx::image::Image readAttachedImage(const std::vector<uint8_t>& exe, uint32_t offset, uint32_t* end = nullptr);

// The image after loading at the given addresses: code with data fixups
// applied and imports patched to the addresses in `imports`, data relocated.
struct LoadedImage {
  std::vector<uint8_t> code, data;
};
LoadedImage loadImage(const qx::image::Image& image, uint32_t codeBase, uint32_t dataBase,
                      const std::map<std::string, uint32_t>& imports);

}  // namespace qxtest
