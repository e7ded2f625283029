// The application image's blocks as bytes in memory, and the readers of its
// two streams: the code fixup block (data references and import chains) and
// the data relocation block. This code only reads and checks; it makes no
// assumption about the width of host pointers (it also runs in 64-bit tools),
// and load addresses are handled as the 32-bit values they are in the image.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qx::image {

enum FixupType : uint8_t { kDataReference = 0x02, kImport = 0x01 };
constexpr uint8_t kCallOpcode = 0xE8;

// The four blocks, in image order.
struct Blocks {
  const uint8_t* code;
  uint32_t codeLength;
  const uint8_t* fixups;
  uint32_t fixupLength;
  const uint8_t* data;
  uint32_t dataLength;
  const uint8_t* relocations;
  uint32_t relocationLength;
};

// The load addresses the blocks will have (or have) in the running process.
struct Bases {
  uint32_t code;
  uint32_t data;
};

inline uint32_t readU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void writeU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// One entry of the code fixup block. For a data reference, `offset` is the
// code offset of the word to relocate; for an import, it is the chain head.
struct FixupEntry {
  uint8_t type;
  uint32_t at;  // offset of the entry's type byte in the fixup block
  uint32_t offset;
  const uint8_t* name;
  uint8_t nameLength;
};

// Walks the code fixup block entry by entry. Unknown type bytes are skipped
// one byte at a time, as the format requires. next() returns false at the
// end of the block, and also when an entry is cut off by the block's end
// (then truncated() tells).
class FixupReader {
 public:
  FixupReader(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(length) {}
  bool next(FixupEntry* e);
  bool truncated() const { return truncated_; }

 private:
  const uint8_t* bytes_;
  uint32_t length_;
  uint32_t pos_ = 0;
  bool truncated_ = false;
};

// Import name forms.
enum class ImportKind { kEntryPoint, kLibrary, kDeferred };
ImportKind importKind(const uint8_t* name, uint32_t n);

}  // namespace qx::image
