// Reading 32-bit little-endian i386 ELF files: the relocatable objects that
// `as --32` (and the compiler) produce, for the image linker, the section
// table of a runtime executable, to find its locator section, and the
// libraries an executable or library needs, for bundling. Every offset,
// size and index is checked; bad input gives an error text naming the file
// and what is wrong, never a crash.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qx::elf {

// Section types and flags the linker cares about.
constexpr uint32_t kSectionProgbits = 1;
constexpr uint32_t kSectionSymtab = 2;
constexpr uint32_t kSectionStrtab = 3;
constexpr uint32_t kSectionRela = 4;
constexpr uint32_t kSectionDynamic = 6;
constexpr uint32_t kSectionNobits = 8;
constexpr uint32_t kSectionRel = 9;
constexpr uint32_t kFlagWrite = 0x1;
constexpr uint32_t kFlagAlloc = 0x2;
constexpr uint32_t kFlagExec = 0x4;

// Special section indexes of symbols.
constexpr uint16_t kUndefinedSection = 0;
constexpr uint16_t kAbsoluteSection = 0xFFF1;
constexpr uint16_t kCommonSection = 0xFFF2;

// Symbol bindings and types.
constexpr uint8_t kBindLocal = 0;
constexpr uint8_t kBindGlobal = 1;
constexpr uint8_t kBindWeak = 2;
constexpr uint8_t kTypeSection = 3;
constexpr uint8_t kTypeFile = 4;

// i386 relocation types.
constexpr uint32_t kRelocNone = 0;
constexpr uint32_t kReloc32 = 1;
constexpr uint32_t kRelocPc32 = 2;
constexpr uint32_t kRelocPlt32 = 4;

struct Section {
  std::string name;
  uint32_t type = 0;
  uint32_t flags = 0;
  uint32_t offset = 0;  // file offset of the contents
  uint32_t size = 0;
  uint32_t link = 0;
  uint32_t info = 0;
  uint32_t align = 0;
  uint32_t entrySize = 0;
};

struct Symbol {
  std::string name;
  uint32_t value = 0;
  uint32_t size = 0;
  uint8_t bind = 0;
  uint8_t type = 0;
  uint16_t section = 0;  // section index, or one of the special indexes above
};

// One REL entry: the implicit addend sits in the bytes at `offset`.
struct Relocation {
  uint32_t offset = 0;  // within the section it applies to
  uint32_t type = 0;
  uint32_t symbol = 0;  // index into Object::symbols
};

struct Object {
  std::string name;  // file name, used in every message
  std::vector<uint8_t> bytes;
  std::vector<Section> sections;
  std::vector<Symbol> symbols;  // the symbol table as it stands, entry 0 included
  // relocations[i]: the relocations that apply to section i.
  std::vector<std::vector<Relocation>> relocations;

  // Contents of a section (empty for NOBITS).
  std::span<const uint8_t> contents(size_t section) const;
};

// Parses a relocatable i386 object. `name` is used in error texts.
// Returns "" on success, otherwise the error.
std::string readObject(const std::string& name, std::vector<uint8_t> bytes, Object& out);

// Finds the file range of the named section in any 32-bit i386 ELF file
// (executable, shared object or relocatable). Returns "" and sets
// offset/size, or an error (also when there is no such section).
std::string findSection(const std::string& name, std::span<const uint8_t> bytes,
                        const std::string& section, uint32_t& offset, uint32_t& size);

// The sonames an i386 executable or shared object names as needed
// (DT_NEEDED), in their order; none for a static program.
// Returns "" or an error.
std::string readNeededLibraries(const std::string& name, std::span<const uint8_t> bytes,
                                std::vector<std::string>& needed);

}  // namespace qx::elf
