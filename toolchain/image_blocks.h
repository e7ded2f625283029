// The four blocks of an application image and the encoders of its two
// streams: the code fixup block (data references and import chains) and the
// data relocation block (code and data pointers in the data block, encoded
// as advance words and run words).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/loader/image_format.h"  // the streams' encoding, shared with the loader

namespace qx::image {

struct Image {
  std::vector<uint8_t> code;         // "code1.dat"
  std::vector<uint8_t> fixups;       // "code2.dat"
  std::vector<uint8_t> data;         // "data1.dat"
  std::vector<uint8_t> relocations;  // "data2.dat"
};

// A 32-bit word of the data block that holds a block offset to be relocated.
struct DataPointer {
  uint32_t offset;
  PointerKind kind;
};

void appendDataFixup(std::vector<uint8_t>& fixups, uint32_t codeOffset);

// Appends an import entry; the name must be 1 to 255 bytes (checked by the caller).
void appendImport(std::vector<uint8_t>& fixups, uint32_t chainHead, const std::string& name);

// Encodes the pointers (any order) as a data relocation block: advances of
// at most 4,096 bytes, runs of at most 512 words, neighbouring pointers of
// one kind merged into one run. Returns "" or an error for overlapping
// pointers.
std::string encodeDataRelocations(std::vector<DataPointer> pointers, std::vector<uint8_t>& out);

void appendU32(std::vector<uint8_t>& out, uint32_t v);
void storeU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v);
uint32_t loadU32(const std::vector<uint8_t>& bytes, size_t at);

}  // namespace qx::image
