// Test support for the compiler suites: compiles source text, assembles it
// with `as --32` and reads back the sections, symbols and relocations of
// the object, so that tests can decode the bytes the runtime will read.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compiler/compiler.h"

namespace qxtest {

struct Section {
  std::string name;
  std::vector<uint8_t> bytes;
};

// A word of .data or .text that the linker relocates: the section the
// target lies in and the target's offset there.
struct Target {
  std::string section;  // ".text", ".data", or "" for an undefined symbol
  uint32_t offset = 0;
  std::string symbol;   // undefined symbols (imports)
};

struct Object {
  std::map<std::string, Section> sections;
  std::map<std::string, uint32_t> symbols;      // defined symbols: offset in their section
  std::map<std::string, std::string> symbolSection;
  std::map<std::string, std::map<uint32_t, Target>> relocs;  // section -> offset -> target

  const std::vector<uint8_t>& text() const { return sections.at(".text").bytes; }
  const std::vector<uint8_t>& data() const { return sections.at(".data").bytes; }
  uint32_t word(const std::string& sec, uint32_t off) const;
  // The target of a relocated word (its raw value is the addend).
  Target pointer(const std::string& sec, uint32_t off) const;
};

// Compiles and assembles; on failure returns false with the messages.
bool build(const std::string& source, Object& obj, std::string& messages);
bool build(const qx::lang::CompileRequest& req, Object& obj, std::string& messages);
std::string compileErrors(const std::string& source);

// Reads the String record at a data offset: the text of the constant.
std::string stringAt(const Object& obj, uint32_t recordOffset);

}  // namespace qxtest
