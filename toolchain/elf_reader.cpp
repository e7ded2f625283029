// Reading 32-bit i386 ELF files: relocatable objects and section tables.
#include "elf_reader.h"

#include <cstring>

namespace qx::elf {
namespace {

// Fixed sizes of the 32-bit ELF file header, section header, symbol, REL entry and dynamic entry.
constexpr uint32_t kHeaderSize = 52;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kSymbolSize = 16;
constexpr uint32_t kRelSize = 8;
constexpr uint32_t kDynamicSize = 8;
constexpr uint32_t kDynamicNull = 0;
constexpr uint32_t kDynamicNeeded = 1;
constexpr uint16_t kTypeRelocatable = 1;
constexpr uint16_t kMachine386 = 3;
constexpr uint16_t kFirstReservedSection = 0xFF00;

// Little-endian reads. The caller must already have checked that the bytes lie inside the span.
uint16_t u16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The top byte is widened to uint32_t before shifting by 24, so a high bit of 1 lands in bit 31
// rather than in the sign of an int.
uint32_t u32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Does [offset, offset + size) lie inside a file of `total` bytes?
bool fits(uint64_t offset, uint64_t size, uint64_t total) { return offset <= total && size <= total - offset; }

std::string fail(const std::string& file, const std::string& what) { return file + ": " + what; }

struct Header {
  uint16_t type = 0;
  uint32_t sectionTable = 0;
  uint16_t sectionCount = 0;
  uint16_t namesSection = 0;
};

// The identification bytes need only 16 bytes. The full 52-byte header is required only after
// class, byte order and version pass.
std::string readHeader(const std::string& file, std::span<const uint8_t> b, Header& h) {
  if (b.size() < 16 || std::memcmp(b.data(), "\x7f" "ELF", 4) != 0) return fail(file, "not an ELF file");
  if (b[4] != 1) return fail(file, "not a 32-bit ELF file (i386 objects are made by `as --32`)");
  if (b[5] != 1) return fail(file, "not a little-endian ELF file");
  if (b[6] != 1) return fail(file, "unknown ELF version " + std::to_string(b[6]));
  if (b.size() < kHeaderSize) return fail(file, "truncated ELF header");
  if (u16(b, 18) != kMachine386) return fail(file, "not an i386 ELF file (machine " + std::to_string(u16(b, 18)) + ")");
  h.type = u16(b, 16);
  h.sectionTable = u32(b, 32);
  h.sectionCount = u16(b, 48);
  h.namesSection = u16(b, 50);
  if (h.sectionCount == 0) return fail(file, "no section table");
  if (u16(b, 46) != kSectionHeaderSize)
    return fail(file, "section header size " + std::to_string(u16(b, 46)) + " (expected 40)");
  // Checked in 64 bits. For example, a table at offset 52 with 10 sections needs 52 + 400 = 452
  // bytes. `fits` compares the size with total - offset, so offset + size is never computed and
  // cannot wrap.
  if (!fits(h.sectionTable, uint64_t{h.sectionCount} * kSectionHeaderSize, b.size()))
    return fail(file, "section table lies outside the file");
  // The section-name table must be one of the listed sections; readSections indexes it without a
  // further check.
  if (h.namesSection >= h.sectionCount) return fail(file, "section-name table index out of range");
  return "";
}

// A zero-terminated name at `at` within the string table section `table`.
std::string readName(const std::string& file, std::span<const uint8_t> b, const Section& table, uint32_t at,
                     std::string& name) {
  // The table must be a string table. The search for the terminating zero is limited to the rest
  // of the table, so a name can never run into the following section. A name that reaches the
  // table's end without a zero is an error.
  if (table.type != kSectionStrtab) return fail(file, "string table section is not of string-table type");
  if (at >= table.size) return fail(file, "name offset " + std::to_string(at) + " outside its string table");
  const uint8_t* start = b.data() + table.offset + at;
  const void* end = std::memchr(start, 0, table.size - at);
  if (!end) return fail(file, "unterminated name in string table");
  name.assign(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(end) - start);
  return "";
}

// Two passes: every header is read first, because names can only be looked up once the
// section-name table's header is known. Section 0 gets no name.
std::string readSections(const std::string& file, std::span<const uint8_t> b, const Header& h,
                         std::vector<Section>& out) {
  out.resize(h.sectionCount);
  for (size_t i = 0; i < out.size(); i++) {
    size_t at = h.sectionTable + i * kSectionHeaderSize;
    Section& s = out[i];
    s.type = u32(b, at + 4);
    s.flags = u32(b, at + 8);
    s.offset = u32(b, at + 16);
    s.size = u32(b, at + 20);
    s.link = u32(b, at + 24);
    s.info = u32(b, at + 28);
    s.align = u32(b, at + 32);
    s.entrySize = u32(b, at + 36);
    // NOBITS sections and type-0 sections have no bytes in the file, so their offset and size are
    // not checked against it.
    if (s.type != kSectionNobits && s.type != 0 && !fits(s.offset, s.size, b.size()))
      return fail(file, "section " + std::to_string(i) + " lies outside the file");
    // Alignment 0 or 1 means none. Otherwise it must be a power of two: 8 & 7 is 0 and passes,
    // while 12 & 11 is 8 and fails.
    if (s.align > 1 && (s.align & (s.align - 1)) != 0)
      return fail(file, "section " + std::to_string(i) + " has alignment " + std::to_string(s.align) +
                            ", not a power of two");
  }
  const Section& names = out[h.namesSection];
  for (size_t i = 1; i < out.size(); i++) {
    uint32_t at = u32(b, h.sectionTable + i * kSectionHeaderSize);
    if (auto e = readName(file, b, names, at, out[i].name); !e.empty()) return e;
  }
  return "";
}

// Entry 0 is kept, so relocation symbol indexes map directly onto `o.symbols`. The table's link
// names its string table.
std::string readSymbols(const std::string& file, std::span<const uint8_t> b, Object& o, size_t tableIndex) {
  const Section& table = o.sections[tableIndex];
  if (table.entrySize != kSymbolSize || table.size % kSymbolSize != 0)
    return fail(file, "symbol table has a bad entry size");
  if (table.link >= o.sections.size()) return fail(file, "symbol table names a missing string table");
  const Section& strings = o.sections[table.link];
  o.symbols.resize(table.size / kSymbolSize);
  for (size_t i = 0; i < o.symbols.size(); i++) {
    size_t at = table.offset + i * kSymbolSize;
    Symbol& s = o.symbols[i];
    if (auto e = readName(file, b, strings, u32(b, at), s.name); !e.empty()) return e;
    s.value = u32(b, at + 4);
    s.size = u32(b, at + 8);
    // The info byte splits into binding (high nibble) and type (low nibble). For example, 0x12
    // gives bind 1 (global) and type 2.
    s.bind = b[at + 12] >> 4;
    s.type = b[at + 12] & 0xF;
    s.section = u16(b, at + 14);
    // Absolute and common symbols carry special indexes and are accepted. Any other index must be
    // below the reserved range and name an existing section; the undefined index 0 always exists.
    bool special = s.section == kAbsoluteSection || s.section == kCommonSection;
    if (!special && (s.section >= kFirstReservedSection || s.section >= o.sections.size()))
      return fail(file, "symbol " + std::to_string(i) + " (" + s.name + ") lies in section " +
                            std::to_string(s.section) + ", which does not exist");
  }
  return "";
}

// A none relocation patches no bytes. Every other type is treated as patching a 4-byte field at
// its offset.
uint32_t fieldSize(uint32_t type) { return type == kRelocNone ? 0 : 4; }

// `info` names the section the entries patch, and `link` must be the symbol table. Symbols must
// already be read, so the symbol index check has a bound. Entries are stored under the patched
// section's index.
std::string readRelocations(const std::string& file, std::span<const uint8_t> b, Object& o, size_t index) {
  const Section& rel = o.sections[index];
  std::string where = "relocation section " + rel.name;
  if (rel.entrySize != kRelSize || rel.size % kRelSize != 0) return fail(file, where + " has a bad entry size");
  if (rel.info == 0 || rel.info >= o.sections.size()) return fail(file, where + " applies to a missing section");
  const Section& target = o.sections[rel.info];
  if (target.type == kSectionNobits) return fail(file, where + " applies to a section without contents");
  if (rel.link >= o.sections.size() || o.sections[rel.link].type != kSectionSymtab)
    return fail(file, where + " does not name the symbol table");
  auto& list = o.relocations[rel.info];
  for (uint32_t at = rel.offset; at < rel.offset + rel.size; at += kRelSize) {
    // The info word holds the type in its low byte and the symbol index in the upper 24 bits. For
    // example, 0x00000502 is type 2 (PC32) with symbol 5.
    Relocation r{u32(b, at), u32(b, at + 4) & 0xFF, u32(b, at + 4) >> 8};
    if (r.symbol >= o.symbols.size())
      return fail(file, where + ": symbol index " + std::to_string(r.symbol) + " out of range");
    // The patched field must lie wholly inside the target section. A 4-byte field at offset size -
    // 2 is rejected.
    if (!fits(r.offset, fieldSize(r.type), target.size))
      return fail(file, where + ": offset " + std::to_string(r.offset) + " lies outside " + target.name);
    list.push_back(r);
  }
  return "";
}

// Reads the symbol table and every relocation section of a relocatable object.
std::string readLinkTables(const std::string& file, std::span<const uint8_t> b, Object& o) {
  // Index 0 is the null section, so `symtab` staying 0 means there is no symbol table. A second
  // table is an error.
  size_t symtab = 0;
  for (size_t i = 1; i < o.sections.size(); i++) {
    if (o.sections[i].type != kSectionSymtab) continue;
    if (symtab) return fail(file, "more than one symbol table");
    symtab = i;
  }
  // Symbols are read before any relocation section, because readRelocations checks symbol indexes
  // against `o.symbols`.
  if (symtab)
    if (auto e = readSymbols(file, b, o, symtab); !e.empty()) return e;
  // One list per section, so `relocations[i]` is valid for every section, including those without
  // relocations.
  o.relocations.assign(o.sections.size(), {});
  for (size_t i = 1; i < o.sections.size(); i++) {
    if (o.sections[i].type == kSectionRela)
      return fail(file, "section " + o.sections[i].name + " holds RELA relocations, which i386 objects do not use");
    if (o.sections[i].type != kSectionRel) continue;
    if (!symtab) return fail(file, "relocations without a symbol table");
    if (auto e = readRelocations(file, b, o, i); !e.empty()) return e;
  }
  return "";
}

// The header and section table of any i386 ELF file.
std::string readSectionTable(const std::string& name, std::span<const uint8_t> bytes, std::vector<Section>& sections) {
  // Checks no ELF type, so it serves executables and shared objects as well as objects.
  Header h;
  if (auto e = readHeader(name, bytes, h); !e.empty()) return e;
  return readSections(name, bytes, h, sections);
}

}  // namespace

// NOBITS and type-0 sections give an empty span. Other ranges were already checked against the
// file by readSections.
std::span<const uint8_t> Object::contents(size_t section) const {
  const Section& s = sections[section];
  if (s.type == kSectionNobits || s.type == 0) return {};
  return std::span<const uint8_t>(bytes).subspan(s.offset, s.size);
}

// The bytes are moved into `out` before `b` is made, so the span and later `contents` calls refer
// to storage `out` owns. On error, `out` holds what was read so far.
std::string readObject(const std::string& name, std::vector<uint8_t> bytes, Object& out) {
  out = Object{};
  out.name = name;
  out.bytes = std::move(bytes);
  std::span<const uint8_t> b(out.bytes);
  Header h;
  if (auto e = readHeader(name, b, h); !e.empty()) return e;
  if (h.type != kTypeRelocatable) return fail(name, "not a relocatable object (ELF type " + std::to_string(h.type) + ")");
  if (auto e = readSections(name, b, h, out.sections); !e.empty()) return e;
  return readLinkTables(name, b, out);
}

// Takes the first section whose name matches. A match without file contents is an error, not an
// empty range.
std::string findSection(const std::string& name, std::span<const uint8_t> bytes, const std::string& section,
                        uint32_t& offset, uint32_t& size) {
  std::vector<Section> sections;
  if (auto e = readSectionTable(name, bytes, sections); !e.empty()) return e;
  for (const Section& s : sections) {
    if (s.name != section) continue;
    if (s.type == kSectionNobits) return fail(name, "section " + section + " has no contents in the file");
    offset = s.offset;
    size = s.size;
    return "";
  }
  return fail(name, "has no section " + section);
}

// Walks every dynamic section. Each 8-byte entry is a tag and a value, and for a needed entry the
// value is a name offset in the section's linked string table.
std::string readNeededLibraries(const std::string& name, std::span<const uint8_t> bytes,
                                std::vector<std::string>& needed) {
  needed.clear();
  std::vector<Section> sections;
  if (auto e = readSectionTable(name, bytes, sections); !e.empty()) return e;
  for (const Section& d : sections) {
    if (d.type != kSectionDynamic) continue;
    if (d.link >= sections.size()) return fail(name, "the dynamic section names a missing string table");
    // Only whole entries are read. For a section at 0x1000 with size 0x14, entries are read at
    // 0x1000 and 0x1008; 0x1010 + 8 exceeds 0x1014, so the last 4 bytes are skipped.
    for (uint32_t at = d.offset; at + kDynamicSize <= d.offset + d.size; at += kDynamicSize) {
      uint32_t tag = u32(bytes, at);
      // A null tag ends this section's list; later dynamic sections are still searched.
      if (tag == kDynamicNull) break;
      if (tag != kDynamicNeeded) continue;
      std::string soname;
      if (auto e = readName(name, bytes, sections[d.link], u32(bytes, at + 4), soname); !e.empty()) return e;
      needed.push_back(soname);
    }
  }
  return "";
}

}  // namespace qx::elf
