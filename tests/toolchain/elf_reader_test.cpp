// Reading i386 relocatable objects, and refusing every malformed one with an
// error that names the file.
#include "elf_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "assembler_fixture.h"
#include "image_decoder.h"

namespace qxtest {
namespace {

namespace elf = qx::elf;

// Produces an undefined call target, an absolute reference to value, a .data word pointing back at
// start, and 16 bytes of .bss. The object therefore has two relocation sections and one NOBITS
// section.
const char* kSource = R"(
  .text
  .globl start
start:
  call external
  movl $value, %eax
  ret
  .data
value: .long start
  .bss
  .lcomm space, 16
)";

// Finds the parts of a good object that a damage case overwrites.
struct Layout {
  // Refers to the fixture's buffer and parsed object, so a Layout must not outlive them.
  const std::vector<uint8_t>& bytes;
  const elf::Object& object;

  // A missing name records a non-fatal failure and returns 0, so the case keeps running.
  size_t section(const std::string& name) const {
    for (size_t i = 0; i < object.sections.size(); i++)
      if (object.sections[i].name == name) return i;
    ADD_FAILURE() << "no section " << name;
    return 0;
  }
  size_t symbol(const std::string& name) const {
    for (size_t i = 0; i < object.symbols.size(); i++)
      if (object.symbols[i].name == name) return i;
    ADD_FAILURE() << "no symbol " << name;
    return 0;
  }
  // File offset of field `field` of section header `index`.
  size_t header(size_t index, size_t field) const { return u32At(bytes, 32) + index * 40 + field; }
  // File offset of symbol table entry `index`.
  size_t symbolEntry(size_t index) const { return object.sections[section(".symtab")].offset + 16 * index; }
  const elf::Section& operator[](const std::string& name) const { return object.sections[section(name)]; }
};

class ElfReaderTest : public AssemblerTest {
 protected:
  // Every test starts from a good object; SetUp fails if the reader refuses it, so damage cases
  // can rely on a parsed layout.
  void SetUp() override {
    AssemblerTest::SetUp();
    bytes_ = readBytes(assemble("good", kSource));
    ASSERT_EQ(elf::readObject("good.o", bytes_, good_), "");
  }

  std::vector<uint8_t> bytes_;
  elf::Object good_;
  // Members are built in declaration order, so bytes_ and good_ exist before at_ binds references
  // to them.
  Layout at_{bytes_, good_};
};

// Little-endian writers that match the byte order the reader expects.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(ElfReaderTest, ReadsSectionsSymbolsAndRelocations) {
  auto section = [&](const char* name) { return at_.section(name); };
  auto symbol = [&](const char* name) { return at_.symbol(name); };
  const elf::Section& text = at_[".text"];
  // 11 bytes: call rel32 (5), movl imm32 to %eax (5), ret (1).
  EXPECT_EQ(text.size, 11u);
  EXPECT_TRUE(text.flags & elf::kFlagExec);
  EXPECT_EQ(good_.sections[section(".bss")].type, elf::kSectionNobits);
  EXPECT_EQ(good_.contents(section(".text"))[0], 0xE8);
  const elf::Symbol& start = good_.symbols[symbol("start")];
  EXPECT_EQ(start.bind, elf::kBindGlobal);
  EXPECT_EQ(start.section, section(".text"));
  EXPECT_EQ(good_.symbols[symbol("external")].section, elf::kUndefinedSection);
  const auto& rel = good_.relocations[section(".text")];
  ASSERT_EQ(rel.size(), 2u);
  // The call's displacement starts at byte 1. The mov immediate starts at 6: 5 bytes of call plus
  // the 1-byte opcode.
  EXPECT_EQ(rel[0].offset, 1u);
  // A call to an undefined symbol may be relocated as either PC32 or PLT32, so both are accepted.
  EXPECT_TRUE(rel[0].type == elf::kRelocPc32 || rel[0].type == elf::kRelocPlt32);
  EXPECT_EQ(good_.symbols[rel[0].symbol].name, "external");
  EXPECT_EQ(rel[1].offset, 6u);
  EXPECT_EQ(rel[1].type, elf::kReloc32);
  // The one .data relocation is the .long pointing at start.
  ASSERT_EQ(good_.relocations[section(".data")].size(), 1u);
}

struct Damage {
  const char* label;
  std::function<void(const Layout&, std::vector<uint8_t>&)> apply;
  const char* expected;
};

class ElfDamageTest : public ElfReaderTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ElfDamageTest, IsRefusedWithTheFileName) {
  // Each case damages a copy, so bytes_ and the Layout still describe the good object.
  std::vector<uint8_t> bad = bytes_;
  GetParam().apply(at_, bad);
  elf::Object o;
  std::string error = elf::readObject("bad.o", bad, o);
  // rfind at position 0 checks that the error begins with "bad.o: ".
  EXPECT_EQ(error.rfind("bad.o: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

using T = const Layout;
using Bytes = std::vector<uint8_t>;
// These cases damage ELF header fields (magic, class at 4, data at 5, version at 6, type at 16,
// machine at 18, and the table fields at 32, 46, 48, 50). Through Layout::header they also damage
// section header fields: name 0, type 4, size 20, link 24, info 28, alignment 32, entry size 36.
// The remaining cases damage symbol entries and relocation entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElfDamageTest,
    ::testing::Values(
        Damage{"empty", [](T&, Bytes& b) { b.clear(); }, "not an ELF file"},
        Damage{"magic", [](T&, Bytes& b) { b[1] = 'X'; }, "not an ELF file"},
        Damage{"truncated_header", [](T&, Bytes& b) { b.resize(30); }, "truncated ELF header"},
        Damage{"class64", [](T&, Bytes& b) { b[4] = 2; }, "not a 32-bit ELF file"},
        Damage{"big_endian", [](T&, Bytes& b) { b[5] = 2; }, "little-endian"},
        Damage{"version", [](T&, Bytes& b) { b[6] = 7; }, "unknown ELF version"},
        Damage{"machine", [](T&, Bytes& b) { put16(b, 18, 62); }, "not an i386 ELF file"},
        Damage{"executable", [](T&, Bytes& b) { put16(b, 16, 2); }, "not a relocatable object"},
        Damage{"no_sections", [](T&, Bytes& b) { put16(b, 48, 0); }, "no section table"},
        Damage{"header_size", [](T&, Bytes& b) { put16(b, 46, 64); }, "section header size"},
        Damage{"table_offset", [](T&, Bytes& b) { put32(b, 32, 0xFFFFFFF0); }, "section table lies outside"},
        Damage{"table_count", [](T&, Bytes& b) { put16(b, 48, 0xFFFF); }, "section table lies outside"},
        Damage{"names_index", [](T&, Bytes& b) { put16(b, 50, 200); }, "section-name table index"},
        Damage{"section_range",
               [](T& t, Bytes& b) { put32(b, t.header(t.section(".text"), 20), 0x7FFFFFFF); },
               "lies outside the file"},
        Damage{"alignment", [](T& t, Bytes& b) { put32(b, t.header(t.section(".text"), 32), 3); }, "power of two"},
        Damage{"section_name", [](T& t, Bytes& b) { put32(b, t.header(t.section(".text"), 0), 0x100000); },
               "outside its string table"},
        Damage{"unterminated_names",
               [](T& t, Bytes& b) {
                 // Overwrites the final byte of .shstrtab, the NUL that ends its last name.
                 const auto& s = t[".shstrtab"];
                 b[s.offset + s.size - 1] = 'x';
               },
               "unterminated name"},
        Damage{"symbol_section",
               [](T& t, Bytes& b) {
                 // Offset 14 of a symbol entry is st_shndx.
                 size_t at = t.symbolEntry(t.symbol("start"));
                 put16(b, at + 14, 200);
               },
               "(start) lies in section 200"},
        Damage{"symbol_name",
               [](T& t, Bytes& b) {
                 size_t at = t.symbolEntry(t.symbol("start"));
                 // st_name, at offset 0, is moved past the end of the string table.
                 put32(b, at, 0x100000);
               },
               "outside its string table"},
        Damage{"symbol_entry_size", [](T& t, Bytes& b) { put32(b, t.header(t.section(".symtab"), 36), 12); },
               "symbol table has a bad entry size"},
        Damage{"reloc_symbol",
               [](T& t, Bytes& b) {
                 size_t at = t[".rel.text"].offset;
                 // The first .rel.text entry gets r_info with symbol index 5000 and type 2.
                 put32(b, at + 4, (5000u << 8) | 2);
               },
               "symbol index 5000 out of range"},
        Damage{"reloc_offset",
               [](T& t, Bytes& b) { put32(b, t[".rel.text"].offset, 14); },
               "offset 14 lies outside .text"},
        Damage{"reloc_entry_size", [](T& t, Bytes& b) { put32(b, t.header(t.section(".rel.text"), 36), 12); },
               "bad entry size"},
        Damage{"reloc_target", [](T& t, Bytes& b) { put32(b, t.header(t.section(".rel.text"), 28), 99); },
               "applies to a missing section"},
        Damage{"reloc_to_bss",
               [](T& t, Bytes& b) { put32(b, t.header(t.section(".rel.text"), 28), t.section(".bss")); },
               "section without contents"},
        Damage{"reloc_symtab", [](T& t, Bytes& b) { put32(b, t.header(t.section(".rel.text"), 24), 1); },
               "does not name the symbol table"},
        Damage{"rela", [](T& t, Bytes& b) { put32(b, t.header(t.section(".rel.text"), 4), 4); }, "RELA"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ElfReaderTest, RefusesA64BitObject) {
  // The same assembler run with --64 gives a 64-bit object; the error names the option that makes
  // i386 objects.
  std::vector<uint8_t> wide = readBytes(assemble("wide", "  .text\n  ret\n", "--64"));
  elf::Object o;
  EXPECT_EQ(elf::readObject("wide.o", wide, o),
            "wide.o: not a 32-bit ELF file (i386 objects are made by `as --32`)");
}

// The libraries a shared object names as needed, in their order; none for
// a relocatable object; a name outside the dynamic string table is refused.
TEST_F(ElfReaderTest, ListsTheNeededLibraries) {
  // --no-as-needed keeps both libraries as needed entries even though good.o uses neither.
  ASSERT_EQ(shell("ld -m elf_i386 -shared -o needs.so good.o -L/usr/lib/i386-linux-gnu -L/lib/i386-linux-gnu "
                  "--no-as-needed -l:libz.so.1 -l:libm.so.6"),
            0);
  std::vector<uint8_t> lib = readBytes(path("needs.so"));
  std::vector<std::string> needed;
  ASSERT_EQ(elf::readNeededLibraries("needs.so", lib, needed), "");
  // Names come back in command-line order.
  EXPECT_EQ(needed, (std::vector<std::string>{"libz.so.1", "libm.so.6"}));
  // A relocatable object has no dynamic section, so it yields an empty list and no error.
  EXPECT_EQ(elf::readNeededLibraries("good.o", bytes_, needed), "");
  EXPECT_TRUE(needed.empty());

  uint32_t at = 0, size = 0;
  ASSERT_EQ(elf::findSection("needs.so", lib, ".dynamic", at, size), "");
  // Each Elf32_Dyn holds d_tag at 0 and d_val at 4. This overwrites the first entry's name offset
  // with 0x100000, which is 1048576.
  put32(lib, at + 4, 0x100000);  // the first entry is DT_NEEDED
  EXPECT_EQ(elf::readNeededLibraries("bad.so", lib, needed), "bad.so: name offset 1048576 outside its string table");
}

}  // namespace
}  // namespace qxtest
