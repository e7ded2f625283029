// Reading the application image's blocks into memory: from the runtime's own
// file at the locator's offset (attached mode), or from the development-mode
// files in the current folder. The code block goes straight into writable
// code memory; nothing is checked or patched here beyond the file lengths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "loader/locator_section.h"

namespace qx::image {

struct ImageFiles {
  uint8_t* block[4];  // code, code fixups, data, data relocations
  uint32_t length[4];
  uint8_t* resources;  // the resource table's bytes, or null
  uint32_t resourceLength;
};

enum BlockIndex { kCode = 0, kFixups = 1, kData = 2, kRelocations = 3 };
extern const char* const kBlockNames[4];
extern const char* const kDevelopmentFiles[4];
constexpr const char* kDevelopmentResourceFile = "data3.dat";

// False when a file cannot be opened or read, or a block runs past the end
// of the file; `message` then says so.
bool readImageFiles(const qx::locator::Location& where, ImageFiles* out, char* message, size_t size);

}  // namespace qx::image
