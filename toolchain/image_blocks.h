// The four blocks of an application image and the encoders of its two
// streams: the code fixup block (data references and import chains) and the
// data relocation block (code and data pointers in the data block, encoded
// as advance words and run words).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::image {

// Code fixup entry types.
constexpr uint8_t kFixupImport = 0x01;  // u32 chain head, u8 name length, name
constexpr uint8_t kFixupData = 0x02;    // u32 code offset of a data-block offset

// Data relocation words.
constexpr uint16_t kAdvance = 0x8000;  // | (bytes - 1), 1 to 4,096 bytes
constexpr uint32_t kMaxAdvance = 4096;
constexpr uint16_t kCodeRun = 0x4000;  // | (words - 1): code pointers
constexpr uint16_t kDataRun = 0x4200;  // | (words - 1): data pointers
constexpr uint32_t kMaxRun = 512;

constexpr size_t kMaxImportName = 255;

struct Image {
  std::vector<uint8_t> code;         // "code1.dat"
  std::vector<uint8_t> fixups;       // "code2.dat"
  std::vector<uint8_t> data;         // "data1.dat"
  std::vector<uint8_t> relocations;  // "data2.dat"
};

enum class PointerKind : uint8_t { Code, Data };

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
