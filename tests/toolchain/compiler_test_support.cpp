// Compile-and-assemble helper with a small ELF32 relocatable reader.
#include "compiler_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "scratch_folder.h"

namespace qxtest {

namespace {

// Assembles a little-endian 32-bit value from four bytes at `at`. The top byte is cast first so
// that the shift by 24 is done in uint32_t rather than int. For example, bytes 01 02 03 04 give
// 0x04030201.
uint32_t rd32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// 16-bit little-endian counterpart of rd32; like rd32 it does no bounds check, so `at + 1` must
// lie inside `b`.
uint16_t rd16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Fills obj in three passes over the section headers. PROGBITS sections are copied and NOBITS
// sections are zero-filled. Defined symbols are recorded with their section's name. Each REL entry
// becomes a Target keyed by patched section and offset. Returns false only when the header check
// fails: fewer than 52 bytes, wrong magic, or a class byte other than 1.
bool readElf(const std::vector<uint8_t>& f, Object& obj) {
  if (f.size() < 52 || std::memcmp(f.data(), "\x7F" "ELF", 4) != 0 || f[4] != 1) return false;
  // ELF32 header fields: e_shoff at 32, e_shentsize at 46, e_shnum at 48 and e_shstrndx at 50.
  uint32_t shoff = rd32(f, 32);
  uint16_t shentsize = rd16(f, 46), shnum = rd16(f, 48), shstrndx = rd16(f, 50);
  struct Sh {
    uint32_t name, type, offset, size, link, info;
  };
  std::vector<Sh> sh(shnum);
  for (uint16_t i = 0; i < shnum; i++) {
    size_t at = shoff + static_cast<size_t>(i) * shentsize;
    // sh_name, sh_type, sh_offset, sh_size, sh_link and sh_info sit at offsets 0, 4, 16, 20, 24
    // and 28 of each header.
    sh[i] = {rd32(f, at), rd32(f, at + 4), rd32(f, at + 16), rd32(f, at + 20), rd32(f, at + 24), rd32(f, at + 28)};
  }
  // Reads the NUL-terminated string at offset `off` inside section `strtab`'s file bytes.
  auto name = [&](uint32_t strtab, uint32_t off) { return std::string(reinterpret_cast<const char*>(&f[sh[strtab].offset + off])); };
  std::vector<std::string> names(shnum);
  for (uint16_t i = 0; i < shnum; i++) {
    names[i] = name(shstrndx, sh[i].name);
    // Type 1 (PROGBITS) copies the file bytes. Type 8 (NOBITS, as for .bss) takes no file space,
    // so it gets that many zero bytes. A later section with the same name replaces the earlier
    // one.
    if (sh[i].type == 1) obj.sections[names[i]] = {names[i], std::vector<uint8_t>(f.begin() + sh[i].offset, f.begin() + sh[i].offset + sh[i].size)};
    if (sh[i].type == 8) obj.sections[names[i]] = {names[i], std::vector<uint8_t>(sh[i].size, 0)};
  }
  struct Sym {
    std::string name;
    uint32_t value;
    uint16_t shndx;
    uint8_t type;
  };
  std::vector<Sym> syms;
  for (uint16_t i = 0; i < shnum; i++) {
    if (sh[i].type != 2) continue;
    // Walks 16-byte Elf32_Sym entries: name at 0, value at 4, info at 12 (its low nibble is the
    // type) and shndx at 14.
    for (uint32_t at = sh[i].offset; at + 16 <= sh[i].offset + sh[i].size; at += 16) {
      Sym s{name(static_cast<uint16_t>(sh[i].link), rd32(f, at)), rd32(f, at + 4), rd16(f, at + 14), static_cast<uint8_t>(f[at + 12] & 0xF)};
      // Section symbols carry empty names, so they take their section's name; relocations against
      // them then read as that section.
      if (s.type == 3 && s.shndx < shnum) s.name = names[s.shndx];  // section symbol
      syms.push_back(s);
      // Only defined, non-section, named symbols reach the maps. Undefined ones stay in syms,
      // where relocations still find them by index.
      if (s.shndx != 0 && s.shndx < shnum && s.type != 3 && !s.name.empty()) {
        obj.symbols[s.name] = s.value;
        obj.symbolSection[s.name] = names[s.shndx];
      }
    }
  }
  for (uint16_t i = 0; i < shnum; i++) {
    if (sh[i].type != 9) continue;  // SHT_REL
    // For a REL section, sh_info is the index of the section whose words it patches.
    std::string target = names[sh[i].info];
    // 8-byte Elf32_Rel entries: r_offset, then r_info. The upper 24 bits of r_info index the
    // symbol table and the low 8 bits give the type.
    for (uint32_t at = sh[i].offset; at + 8 <= sh[i].offset + sh[i].size; at += 8) {
      uint32_t off = rd32(f, at), info = rd32(f, at + 4);
      const Sym& s = syms[info >> 8];
      Target t;
      // An undefined symbol is kept by name with no section. A defined one becomes its section
      // plus its value, except that a section symbol contributes 0.
      if (s.shndx == 0) {
        t.symbol = s.name;
      } else {
        t.section = names[s.shndx];
        t.offset = s.type == 3 ? 0 : s.value;
      }
      // REL entries keep the addend in the patched word itself, so it is read from the section and
      // added. For example, a word pointing at .data+8 through the .data section symbol yields
      // section .data, offset 8.
      t.offset += rd32(obj.sections[target].bytes, off) + ((info & 0xFF) == 2 ? 0 : 0);
      obj.relocs[target][off] = t;
    }
  }
  return true;
}

}  // namespace

uint32_t Object::word(const std::string& sec, uint32_t off) const { return rd32(sections.at(sec).bytes, off); }

// An empty Target (no section, offset 0, no symbol) means there is no relocation at that word;
// callers test section.empty() for this.
Target Object::pointer(const std::string& sec, uint32_t off) const {
  auto s = relocs.find(sec);
  if (s == relocs.end()) return {};
  auto it = s->second.find(off);
  return it == s->second.end() ? Target{} : it->second;
}

// The source is named test.qx, so diagnostics refer to that file.
bool build(const std::string& source, Object& obj, std::string& messages) {
  qx::lang::CompileRequest req;
  req.sources.push_back({"test.qx", source});
  return build(req, obj, messages);
}

// Compiles to assembly, writes t.s in the test folder, runs `as --32` on it and parses t.o. On a
// compile failure, messages gets the diagnostics; otherwise it gets whatever the assembler printed
// (stderr merged by 2>&1).
bool build(const qx::lang::CompileRequest& req, Object& obj, std::string& messages) {
  qx::lang::Diagnostics diag;
  std::string assembly;
  if (!qx::lang::compile(req, assembly, diag)) {
    messages = diag.text();
    return false;
  }
  std::string s = qx::test::testFolder() + "/t.s", o = qx::test::testFolder() + "/t.o";
  // The temporary stream is destroyed at the end of the statement, so the file is flushed before
  // the assembler reads it.
  std::ofstream(s) << assembly;
  std::string cmd = "as --32 " + s + " -o " + o + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) messages += buf;
  // A failed popen or a non-zero exit status from pclose counts as failure; the assembler's output
  // is already in messages.
  if (!p || pclose(p) != 0) return false;
  std::ifstream in(o, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing or short t.o yields too few bytes, so readElf returns false.
  return readElf(bytes, obj);
}

// Runs only the compiler and returns its diagnostics whether or not compilation succeeded. The
// source is named bad.qx, so tests can match "bad.qx:line:col".
std::string compileErrors(const std::string& source) {
  qx::lang::CompileRequest req;
  req.sources.push_back({"bad.qx", source});
  qx::lang::Diagnostics diag;
  std::string assembly;
  qx::lang::compile(req, assembly, diag);
  return diag.text();
}

// A String record keeps a relocated pointer into .data at +4 and the length at +12, and the text
// starts one byte past the pointed offset. For example, a pointer to .data+40 with length 5 yields
// bytes 41 through 45. Returns "<bad>" if the pointer does not target .data or the text would run
// past the section.
std::string stringAt(const Object& obj, uint32_t recordOffset) {
  Target text = obj.pointer(".data", recordOffset + 4);
  uint32_t len = obj.word(".data", recordOffset + 12);
  const auto& d = obj.data();
  if (text.section != ".data" || text.offset + 1 + len > d.size()) return "<bad>";
  return std::string(d.begin() + text.offset + 1, d.begin() + text.offset + 1 + len);
}

}  // namespace qxtest
