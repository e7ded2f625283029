// The linked application image, kept for the life of the process: where its
// code and data blocks live and the resource table that came with it. Other
// subsystems read the project table, class records and resources through it.
#pragma once
#include <cstdint>

namespace qx::image {

struct LoadedImage {
  uint8_t* code;  // read + execute once linked
  uint32_t codeLength;
  uint8_t* data;
  uint32_t dataLength;
  const uint8_t* fixups;  // the code fixup block stays allocated
  uint32_t fixupLength;
  bool attached;                 // false: development-mode files
  uint32_t resourceTableOffset;  // file offset from the locator; 0 in development mode
  const uint8_t* resources;      // the resource table's bytes, or null when there is none
  uint32_t resourceLength;
};

// The image loaded last (all zero before loading).
const LoadedImage& loaded();
void setLoaded(const LoadedImage& image);

// Resource `number` (from 1) of the image's resource table: its first byte
// and the bytes from there to the table's end (its length is implied by its
// use); false when the table has no such resource.
bool resource(uint32_t number, const uint8_t** bytes, uint64_t* available);
// The bytes of resource `number` up to the start of the next resource (or
// the table's end), for resources whose own bytes do not give their length;
// 0 when there is no such resource.
uint64_t resourceLength(uint32_t number);

// The two fixed words of the data block, as addresses once linked.
inline uint32_t entryFunction(const LoadedImage& i) { return reinterpret_cast<const uint32_t*>(i.data)[0]; }
inline uint32_t projectTable(const LoadedImage& i) { return reinterpret_cast<const uint32_t*>(i.data)[1]; }

}  // namespace qx::image
