// The application image's blocks as bytes in memory, the encoding of its two
// streams (the code fixup block: data references and import chains; the data
// relocation block: advance and run words) and their readers. The toolchain
// writes the streams with these constants. This code only reads and checks;
// it makes no assumption about the width of host pointers (it also builds in
// 64-bit tools), and load addresses are handled as the 32-bit values they are
// in the image.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qx::image {

// Code fixup entry types, each a type byte and its fields:
enum FixupType : uint8_t {
  kImport = 0x01,         // u32 chain head, u8 name length, the name
  kDataReference = 0x02,  // u32 code offset of a word that holds a data-block offset
};
constexpr uint32_t kMaxImportName = 255;
constexpr uint8_t kCallOpcode = 0xE8;  // every import chain link follows one

// Data relocation words (16 bits, little-endian). An advance moves the
// cursor over 1 to 4,096 bytes of the data block; a run adds a block's load
// address to 1 to 512 successive words at the cursor and moves past them.
// Other words are skipped.
constexpr uint16_t kAdvanceMask = 0xF000;
constexpr uint16_t kAdvance = 0x8000;       // | (bytes - 1)
constexpr uint16_t kAdvanceBytes = 0x0FFF;
constexpr uint32_t kMaxAdvance = 4096;
constexpr uint16_t kRunMask = 0xFE00;
constexpr uint16_t kCodeRun = 0x4000;       // | (words - 1): code pointers
constexpr uint16_t kDataRun = 0x4200;       // | (words - 1): data pointers
constexpr uint16_t kOtherCodeRun = 0x4600;  // read as a code run, never written
constexpr uint16_t kRunWords = 0x01FF;
constexpr uint32_t kMaxRun = 512;

// The block a relocated pointer points into.
enum class PointerKind : uint8_t { Code, Data };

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

// One run of the data relocation block: `words` words from data offset
// `cursor` on, to be relocated by the base of `kind`'s block.
struct RelocationRun {
  uint32_t at;  // offset of the run word in the relocation block
  uint16_t word;
  uint32_t cursor;
  uint32_t words;
  PointerKind kind;
};

// Walks the data relocation block over a data block of `dataLength` bytes,
// run by run, keeping the cursor. next() returns false at the end of the
// block, and also at the first word that would leave the data block (an
// advance past its end or a run past its end); then stopped() tells, and
// stopAt()/stopWord() name the word.
class RelocationReader {
 public:
  RelocationReader(const uint8_t* bytes, uint32_t length, uint32_t dataLength)
      : bytes_(bytes), length_(length), dataLength_(dataLength) {}
  bool next(RelocationRun* run);
  enum class Stop { kNone, kAdvancePastEnd, kRunPastEnd };
  Stop stopped() const { return stop_; }
  uint32_t stopAt() const { return stopAt_; }
  uint16_t stopWord() const { return stopWord_; }

 private:
  bool halt(Stop why, uint32_t at, uint16_t word);
  const uint8_t* bytes_;
  uint32_t length_;
  uint32_t dataLength_;
  uint32_t pos_ = 0;
  uint32_t cursor_ = 0;
  Stop stop_ = Stop::kNone;
  uint32_t stopAt_ = 0;
  uint16_t stopWord_ = 0;
};

// Import name forms.
enum class ImportKind { kEntryPoint, kLibrary, kDeferred };
ImportKind importKind(const uint8_t* name, uint32_t n);

}  // namespace qx::image
