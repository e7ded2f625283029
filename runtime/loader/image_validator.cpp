// The image validator: walks the fixup and relocation streams exactly as
// the linker will, without writing to the image, and rejects anything that
// would make the linker write outside a block, loop, or patch a byte twice.
#include "loader/image_validator.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qx::image {

namespace {

// One bit per code byte: set once a fixup or call site has claimed it.
class ClaimMap {
 public:
  // Allocates one zeroed bit per code byte, plus one spare byte, so a code block of 0 bytes still
  // gets one byte and ok() fails only when the allocation fails; 16 bytes of code take 3 bytes of
  // map.
  explicit ClaimMap(uint32_t n) : bits_(static_cast<uint8_t*>(std::calloc(n / 8 + 1, 1))) {}
  ~ClaimMap() { std::free(bits_); }
  ClaimMap(const ClaimMap&) = delete;
  ClaimMap& operator=(const ClaimMap&) = delete;
  bool ok() const { return bits_ != nullptr; }
  // Claims bytes [from, from + n); false when one of them was claimed before.
  bool claim(uint32_t from, uint32_t n) {
    // Every bit is tested before any is set, so a refused claim leaves the map as it was.
    for (uint32_t i = from; i < from + n; i++)
      if (bits_[i >> 3] & (1u << (i & 7))) return false;
    for (uint32_t i = from; i < from + n; i++) bits_[i >> 3] |= uint8_t(1u << (i & 7));
    return true;
  }

 private:
  uint8_t* bits_;
};

// Holds the state of one validation: the blocks, the caller's message buffer and one claim map
// that data references and import chains fill together, so an overlap between the two kinds is
// caught as well as one within a kind.
struct Checker {
  const Blocks& b;
  char* problem;
  size_t size;
  ClaimMap claims;

  bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  bool dataReference(const FixupEntry& e);
  bool importName(const FixupEntry& e);
  bool importChain(const FixupEntry& e);
  bool fixups();
  bool relocations(const Bases& bases);
  bool fixedPointers(const uint8_t* head, const Bases& bases);
};

// Formats the message into the caller's buffer, cut to its size, and returns false so that each
// check can end with return fail(...).
bool Checker::fail(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(problem, size, fmt, args);
  va_end(args);
  return false;
}

bool Checker::dataReference(const FixupEntry& e) {
  // The length test comes first so that codeLength - 4 cannot wrap; with 10 bytes of code, offset
  // 6 patches bytes 6 to 9 and passes, while offset 7 fails.
  if (b.codeLength < 4 || e.offset > b.codeLength - 4)
    return fail("the data reference at fixup offset %u patches code offset %u, outside the code block",
                e.at, e.offset);
  if (!claims.claim(e.offset, 4))
    return fail("the data reference at fixup offset %u patches code offset %u, which another fixup patches too",
                e.at, e.offset);
  return true;
}

// Checks only the name: it must be non-empty and free of zero bytes, and a library import must
// have a '!' after its two-byte prefix with text on both sides of it.
bool Checker::importName(const FixupEntry& e) {
  int n = e.nameLength;
  const char* name = reinterpret_cast<const char*>(e.name);
  if (std::memchr(name, 0, n)) return fail("the import name at fixup offset %u contains a zero byte", e.at);
  if (n == 0) return fail("the import at fixup offset %u has an empty name", e.at);
  if (importKind(e.name, n) != ImportKind::kLibrary) return true;
  const char* bang = static_cast<const char*>(std::memchr(name + 2, '!', n - 2));
  if (!bang || bang == name + 2 || bang == name + n - 1)
    return fail("the library import %.*s at fixup offset %u does not name a library and a routine", n, name, e.at);
  return true;
}

bool Checker::importChain(const FixupEntry& e) {
  int n = e.nameLength;
  const char* name = reinterpret_cast<const char*>(e.name);
  // The chain starts at the entry's code offset; the 4 bytes at each link hold the offset of the
  // next link, and a link of zero ends the chain.
  for (uint32_t h = e.offset; h != 0; h = readU32(b.code + h)) {
    // A link needs its call opcode before it and 4 bytes from it on, so the code must be at least
    // 5 bytes long and the link at most codeLength - 4; the loop's zero test keeps h - 1 from
    // wrapping.
    if (b.codeLength < 5 || h > b.codeLength - 4)
      return fail("the import chain of %.*s (fixup offset %u) links to code offset %u, outside the code block", n,
                  name, e.at, h);
    if (b.code[h - 1] != kCallOpcode)
      return fail("the import chain of %.*s (fixup offset %u) links to code offset %u, which does not follow a call "
                  "instruction", n, name, e.at, h);
    // Claiming the opcode and its 4 operand bytes makes a link that is reached again fail here,
    // and this is what stops a looping chain.
    if (!claims.claim(h - 1, 5))
      return fail("the import chain of %.*s (fixup offset %u) reaches the call at code offset %u a second time "
                  "(a loop, or a call that another fixup patches too)", n, name, e.at, h);
  }
  return true;
}

bool Checker::fixups() {
  FixupReader reader(b.fixups, b.fixupLength);
  FixupEntry e;
  while (reader.next(&e)) {
    // Any entry that is not a data reference is checked as an import, and the first failing entry
    // ends the walk with its message.
    bool ok = e.type == kDataReference ? dataReference(e) : importName(e) && importChain(e);
    if (!ok) return false;
  }
  // The reader stops both at the end and on a partial entry; truncated() tells the two apart.
  if (reader.truncated()) return fail("the code fixup block ends in the middle of its last entry");
  return true;
}

// Runs the relocation stream over the data block's length, and over a copy
// of its first bytes so the two fixed pointers can be checked as they will be.
bool Checker::relocations(const Bases& bases) {
  uint8_t head[16] = {};
  // validate has already required at least 8 data bytes, so both fixed words come from the data; a
  // block shorter than 16 bytes leaves the rest of the copy zero.
  std::memcpy(head, b.data, b.dataLength < 16 ? b.dataLength : 16);
  RelocationReader reader(b.relocations, b.relocationLength, b.dataLength);
  RelocationRun run;
  while (reader.next(&run)) {
    uint32_t base = run.kind == PointerKind::Data ? bases.data : bases.code;
    // Only words starting below byte 8 are applied, that is the entry function and the project
    // table; a run with cursor 4 and 3 words adds its base to word 1 and then stops at byte 8.
    for (uint32_t k = 0, at = run.cursor; k < run.words && at < 8; k++, at += 4)
      writeU32(head + at, readU32(head + at) + base);
  }
  unsigned word = reader.stopWord(), at = reader.stopAt();
  // The reader reports why it stopped, and only the two past-the-end stops count as failures here.
  if (reader.stopped() == RelocationReader::Stop::kAdvancePastEnd)
    return fail("the data relocation word %04X at relocation offset %u moves past the end of the data block", word, at);
  if (reader.stopped() == RelocationReader::Stop::kRunPastEnd)
    return fail("the data relocation word %04X at relocation offset %u relocates past the end of the data block", word,
                at);
  return fixedPointers(head, bases);
}

bool Checker::fixedPointers(const uint8_t* head, const Bases& bases) {
  // The subtraction is unsigned, so a word below the base wraps to a large value and fails the
  // comparison just like one past the end; the message prints it signed, so it shows as negative.
  uint32_t entry = readU32(head) - bases.code;
  if (entry >= b.codeLength)
    return fail("the entry function (data word 0) points outside the code block, at code offset %d", int32_t(entry));
  uint32_t table = readU32(head + 4) - bases.data;
  if (table >= b.dataLength)
    return fail("the project table (data word 1) points outside the data block, at data offset %d", int32_t(table));
  return true;
}

}  // namespace

bool validate(const Blocks& b, const Bases& bases, char* problem, size_t size) {
  // ClaimMap cannot be copied; the temporary initialises the member in place, as C++17 guarantees.
  Checker c{b, problem, size, ClaimMap(b.codeLength)};
  if (!c.claims.ok()) return c.fail("there is not enough memory to check the code block");
  if (b.dataLength < 8) return c.fail("the data block is %u bytes long, too short for its two fixed words", b.dataLength);
  // Fixups are checked first, then relocations; the first failure stops validation and leaves its
  // message.
  return c.fixups() && c.relocations(bases);
}

}  // namespace qx::image

namespace qx::image {

namespace {

// Most significant byte first.
uint32_t readBigU32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool validateResourceTable(const uint8_t* table, uint32_t length, char* problem, size_t size) {
  if (length < 4) {
    std::snprintf(problem, size, "the resource table is %u bytes long, too short for its count", length);
    return false;
  }
  uint32_t count = readBigU32(table);
  // Dividing rather than multiplying keeps 4 * count from overflowing; a 20-byte table admits at
  // most 4 offsets.
  if (count > (length - 4) / 4) {
    std::snprintf(problem, size, "the resource table's %u offsets run past its end", count);
    return false;
  }
  // These are the bytes after the count and the offsets; each offset is measured from their start,
  // and an offset equal to their length is still accepted.
  uint32_t dataLength = length - 4 - 4 * count;
  for (uint32_t k = 0; k < count; k++) {
    uint32_t offset = readBigU32(table + 4 + 4 * k);
    if (offset > dataLength) {
      std::snprintf(problem, size, "resource %u of the resource table starts past the table's end", k + 1);
      return false;
    }
  }
  return true;
}

}  // namespace qx::image
