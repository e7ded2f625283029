// Linking relocatable objects into the blocks of an application image:
// section placement, symbol resolution, relocations, import chains and the
// two fixed data words.
#include "image_linker.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "elf_reader.h"

namespace qx::link {
namespace {

using image::PointerKind;

// None marks a section that was left out of the image (and section 0).
enum class Block : uint8_t { None, Code, Data };

// Where an input section (or a common symbol) landed.
struct Place {
  Block block = Block::None;
  uint32_t offset = 0;
};

// What a symbol stands for once the layout is known.
struct Target {
  // Kind records the block (or an absolute value or import) that a relocation's field must be
  // expressed against.
  enum Kind : uint8_t { Code, Data, Absolute, Import } kind = Absolute;
  uint32_t value = 0;  // block offset or absolute value
  std::string import;  // name, for Import
};

// The chosen definition of a global, as indices into objects_ and that object's symbol table.
struct Definition {
  size_t object;
  uint32_t symbol;
};

// Sites are recorded as relocations are applied and sorted later, in buildFixups.
struct Import {
  std::string name;
  std::vector<uint32_t> sites;  // code offsets of the call displacements
};

// An import site is accepted only when this byte sits right before the displacement field.
constexpr uint8_t kCallOpcode = 0xE8;
constexpr uint32_t kCallAddend = 0xFFFFFFFC;  // -4: a call displacement is relative to the next instruction
// Counts bytes: placeSections reserves this many zeros, room for the two 32-bit words
// setFixedWords stores at offsets 0 and 4.
constexpr uint32_t kFixedDataWords = 8;
constexpr uint8_t kCodePadding = 0x90;  // nop
constexpr const char* kEntrySymbol = "qx_entry";
constexpr const char* kProjectTableSymbol = "qx_project_table";

std::string hex(uint32_t v) {
  char b[16];
  // The 16-byte buffer holds the longest result, "0xffffffff", with its terminator.
  std::snprintf(b, sizeof b, "0x%x", v);
  return b;
}

// Weak symbols count as global, so their definitions enter globals_ and can be displaced there by
// a later definition.
bool isGlobal(const elf::Symbol& s) { return s.bind == elf::kBindGlobal || s.bind == elf::kBindWeak; }

// Sections that belong to no block: not loaded, or only read by tools.
bool leftOut(const elf::Section& s) {
  // Such sections keep Block::None, so their relocations are skipped and symbols defined in them
  // fail to resolve.
  return !(s.flags & elf::kFlagAlloc) || s.name == ".eh_frame" || s.type == 7 /* note */ ||
         s.type == 17 /* group */;
}

class Linker {
 public:
  explicit Linker(image::Image& out) : out_(out) {}

  // The steps depend on each other in this order. Commons are placed only once every global
  // definition is known, relocations need every place, and setFixedWords adds two more pointers
  // before the relocation block is encoded. Import chains overwrite call fields only after their
  // addends were read and checked. The first error stops the run.
  std::string run(const std::vector<ObjectFile>& files) {
    std::string e = readAll(files);
    if (e.empty()) e = placeSections();
    if (e.empty()) e = collectGlobals();
    if (e.empty()) e = placeCommons();
    if (e.empty()) e = applyAllRelocations();
    if (e.empty()) e = setFixedWords();
    if (e.empty()) e = buildFixups();
    if (e.empty()) e = image::encodeDataRelocations(pointers_, out_.relocations);
    return e;
  }

 private:
  image::Image& out_;
  std::vector<elf::Object> objects_;
  // Section 0 and left-out sections keep Block::None.
  std::vector<std::vector<Place>> places_;  // [object][section]
  // One definition per name. A strong definition beats a weak one, and two strong ones are an
  // error.
  std::map<std::string, Definition> globals_;
  // Holds only commons that no object defines outright.
  std::map<std::string, Place> commons_;
  // Data-block words holding a code or data offset, in the order found; the encoder sorts them.
  std::vector<image::DataPointer> pointers_;
  // Code offsets of fields holding a data-block offset.
  std::vector<uint32_t> dataFixups_;
  std::vector<Import> imports_;
  // Maps a name to its index in imports_, so imports_ keeps the order of first reference.
  std::map<std::string, size_t> importIndex_;
  std::vector<uint32_t> codeFields_, dataFields_;  // relocated fields, to find overlaps

  std::string readAll(const std::vector<ObjectFile>& files) {
    if (files.empty()) return "no object files to link";
    // Sized first so that objects_[i] matches files[i] and each read fills its slot in place.
    objects_.resize(files.size());
    for (size_t i = 0; i < files.size(); i++)
      if (auto e = elf::readObject(files[i].name, files[i].bytes, objects_[i]); !e.empty()) return e;
    return "";
  }

  static std::string append(std::vector<uint8_t>& block, const elf::Object& o, size_t section, uint8_t pad,
                            uint32_t& at) {
    const elf::Section& s = o.sections[section];
    size_t align = s.align > 1 ? s.align : 1;
    // Rounds up to the section's alignment with the pad byte: size 13 with alignment 8 becomes 16,
    // adding three pad bytes.
    block.resize((block.size() + align - 1) / align * align, pad);
    at = static_cast<uint32_t>(block.size());
    // Capping blocks below 2^31 keeps every block offset within 32 bits, with room for addends.
    if (uint64_t{block.size()} + s.size > 0x7FFFFFFF) return o.name + ": section " + s.name + " makes the image too large";
    auto bytes = o.contents(section);
    // A NOBITS section such as .bss has no file bytes and becomes zeros of its declared size.
    if (s.type == elf::kSectionNobits) block.resize(block.size() + s.size, 0);
    else block.insert(block.end(), bytes.begin(), bytes.end());
    return "";
  }

  std::string placeSections() {
    // Data sections therefore never land on the fixed words at offsets 0 to 7.
    out_.data.assign(kFixedDataWords, 0);
    places_.resize(objects_.size());
    for (size_t i = 0; i < objects_.size(); i++) {
      const elf::Object& o = objects_[i];
      places_[i].resize(o.sections.size());
      for (size_t s = 1; s < o.sections.size(); s++) {
        if (leftOut(o.sections[s])) continue;
        // Executable sections go to code. Every other allocated section, read-only ones included,
        // goes to data.
        bool code = o.sections[s].flags & elf::kFlagExec;
        Place& p = places_[i][s];
        p.block = code ? Block::Code : Block::Data;
        if (auto e = append(code ? out_.code : out_.data, o, s, code ? kCodePadding : 0, p.offset); !e.empty())
          return e;
      }
    }
    return "";
  }

  std::string collectGlobals() {
    for (size_t i = 0; i < objects_.size(); i++) {
      const auto& syms = objects_[i].symbols;
      for (uint32_t k = 1; k < syms.size(); k++) {
        const elf::Symbol& s = syms[k];
        if (!isGlobal(s) || s.section == elf::kUndefinedSection || s.section == elf::kCommonSection) continue;
        // The first definition is kept unless it is weak. Any later definition then replaces it,
        // so among weak definitions alone the last one in link order wins.
        auto [it, fresh] = globals_.try_emplace(s.name, Definition{i, k});
        if (fresh) continue;
        const elf::Symbol& old = objects_[it->second.object].symbols[it->second.symbol];
        if (old.bind == elf::kBindWeak) it->second = {i, k};
        else if (s.bind != elf::kBindWeak)
          return "symbol '" + s.name + "' is defined in both " + objects_[it->second.object].name + " and " +
                 objects_[i].name;
      }
    }
    return "";
  }

  // Common symbols not defined elsewhere get zeroed space at the end of the
  // data block: the largest size and the strictest alignment asked for.
  std::string placeCommons() {
    std::map<std::string, std::pair<uint32_t, uint32_t>> wanted;  // name -> (size, alignment)
    for (const auto& o : objects_)
      for (const auto& s : o.symbols)
        if (s.section == elf::kCommonSection && !globals_.count(s.name)) {
          auto& w = wanted[s.name];
          w.first = std::max(w.first, s.size);
          // For a common symbol the ELF value field holds its alignment. The floor of 1 keeps the
          // rounding below from dividing by zero.
          w.second = std::max(w.second, std::max<uint32_t>(s.value, 1));
        }
    for (const auto& [name, w] : wanted) {
      // Rejects alignments that are not powers of two: 12 & 11 is 8, not 0.
      if (w.second & (w.second - 1)) return "common symbol '" + name + "' has alignment " + std::to_string(w.second);
      // The bound adds the alignment to cover the padding the next line may insert.
      if (uint64_t{out_.data.size()} + w.first + w.second > 0x7FFFFFFF) return "common symbol '" + name + "' is too large";
      out_.data.resize((out_.data.size() + w.second - 1) / w.second * w.second, 0);
      // The map iterates by name, so commons are laid out in name order, not object order.
      commons_[name] = {Block::Data, static_cast<uint32_t>(out_.data.size())};
      out_.data.resize(out_.data.size() + w.first, 0);
    }
    return "";
  }

  std::string where(size_t object, size_t section, uint32_t offset) const {
    const elf::Object& o = objects_[object];
    return o.name + ": " + o.sections[section].name + "+" + hex(offset);
  }

  static std::string symbolText(const elf::Symbol& s, const elf::Object& o) {
    // A section symbol has no useful name, so the message names its section.
    if (s.type == elf::kTypeSection && s.section < o.sections.size()) return "section " + o.sections[s.section].name;
    return "'" + s.name + "'";
  }

  // Resolves symbol `k` of object `i`.
  std::string resolve(size_t i, uint32_t k, Target& t) const {
    const elf::Object& o = objects_[i];
    const elf::Symbol& s = o.symbols[k];
    if (isGlobal(s) && s.section != elf::kCommonSection) {
      if (auto it = globals_.find(s.name); it != globals_.end())
        return resolveDefined(it->second.object, it->second.symbol, t);
    }
    if (s.section == elf::kCommonSection) {
      auto it = commons_.find(s.name);
      // placeCommons put every common lacking a global definition into commons_, so reaching here
      // means globals_ has the name.
      if (it == commons_.end()) return resolveDefined(globals_.at(s.name).object, globals_.at(s.name).symbol, t);
      t = {Target::Data, it->second.offset, {}};
      return "";
    }
    if (s.section == elf::kUndefinedSection) {
      // Symbol 0 is the ELF null symbol; a reference through it names nothing to import.
      if (k == 0 || s.name.empty()) return "relocation without a symbol";
      t = {Target::Import, 0, s.name};
      return "";
    }
    return resolveDefined(i, k, t);
  }

  std::string resolveDefined(size_t i, uint32_t k, Target& t) const {
    const elf::Object& o = objects_[i];
    const elf::Symbol& s = o.symbols[k];
    if (s.section == elf::kAbsoluteSection) {
      t = {Target::Absolute, s.value, {}};
      return "";
    }
    const Place& p = places_[i][s.section];
    if (p.block == Block::None)
      return "symbol " + symbolText(s, o) + " lies in section " + o.sections[s.section].name +
             ", which is not part of the image";
    // A symbol's value is its offset within its section, so adding the section's place gives a
    // block offset.
    t = {p.block == Block::Code ? Target::Code : Target::Data, p.offset + s.value, {}};
    return "";
  }

  std::string applyAllRelocations() {
    for (size_t i = 0; i < objects_.size(); i++)
      for (size_t s = 1; s < objects_[i].sections.size(); s++) {
        if (places_[i][s].block == Block::None) continue;  // debug information and the like
        for (const elf::Relocation& r : objects_[i].relocations[s])
          if (auto e = applyRelocation(i, s, r); !e.empty()) return e;
      }
    return checkOverlaps();
  }

  std::string applyRelocation(size_t i, size_t s, const elf::Relocation& r) {
    const elf::Object& o = objects_[i];
    std::string here = where(i, s, r.offset);
    // A no-op relocation is skipped before its symbol is looked up, so it can never fail.
    if (r.type == elf::kRelocNone) return "";
    std::string sym = symbolText(o.symbols[r.symbol], o);
    Target t;
    if (auto e = resolve(i, r.symbol, t); !e.empty()) return here + ": " + e;
    const Place& p = places_[i][s];
    uint32_t at = p.offset + r.offset;
    bool inCode = p.block == Block::Code;
    std::vector<uint8_t>& block = inCode ? out_.code : out_.data;
    // i386 relocations carry their addend in the field itself, so it is read before the field is
    // overwritten.
    uint32_t addend = image::loadU32(block, at);
    (inCode ? codeFields_ : dataFields_).push_back(at);
    std::string e;
    if (r.type == elf::kReloc32) e = inCode ? absoluteInCode(t, at, addend) : absoluteInData(t, at, addend);
    else if (r.type == elf::kRelocPc32 || r.type == elf::kRelocPlt32)
      e = inCode ? relativeInCode(t, o.contents(s), r.offset, at, addend) : relativeInData(t, at, addend);
    else e = "relocation type " + std::to_string(r.type) + " is not supported";
    return e.empty() ? "" : here + ": reference to " + sym + ": " + e;
  }

  // A data target is stored as a data-block offset plus addend and listed as a data fixup. An
  // absolute target's value is final.
  std::string absoluteInCode(const Target& t, uint32_t at, uint32_t addend) {
    switch (t.kind) {
      case Target::Data:
        image::storeU32(out_.code, at, t.value + addend);
        dataFixups_.push_back(at);
        return "";
      case Target::Absolute: image::storeU32(out_.code, at, t.value + addend); return "";
      case Target::Code: return "an absolute code address inside code cannot be expressed (use a relative call or jump)";
      case Target::Import: return "an import can only be reached by a call";
    }
    return "";
  }

  // Code and data targets are stored as block offsets plus addend, and the word is recorded with
  // its kind for the relocation block.
  std::string absoluteInData(const Target& t, uint32_t at, uint32_t addend) {
    switch (t.kind) {
      case Target::Code:
      case Target::Data:
        image::storeU32(out_.data, at, t.value + addend);
        pointers_.push_back({at, t.kind == Target::Code ? PointerKind::Code : PointerKind::Data});
        return "";
      case Target::Absolute: image::storeU32(out_.data, at, t.value + addend); return "";
      case Target::Import: return "data cannot refer to an import";
    }
    return "";
  }

  std::string relativeInCode(const Target& t, std::span<const uint8_t> section, uint32_t offset, uint32_t at,
                             uint32_t addend) {
    switch (t.kind) {
      // Relative to the field: a call field at 0x21 with addend -4 to code offset 0x100 gets 0x100
      // - 4 - 0x21 = 0xDB, which is the target minus the field's end at 0x25. Backward targets
      // wrap around in unsigned arithmetic.
      case Target::Code: image::storeU32(out_.code, at, t.value + addend - at); return "";
      case Target::Import: return addImportSite(t.import, section, offset, at, addend);
      case Target::Data: return "a PC-relative reference from code into data cannot be expressed";
      case Target::Absolute: return "a PC-relative reference to an absolute address cannot be expressed";
    }
    return "";
  }

  std::string relativeInData(const Target& t, uint32_t at, uint32_t addend) {
    if (t.kind != Target::Data) return "a PC-relative reference from data can only reach data";
    // Source and target lie in the same block, so their offset difference holds wherever the
    // loader puts data.
    image::storeU32(out_.data, at, t.value + addend - at);
    return "";
  }

  static std::string checkImportName(const std::string& name) {
    if (name.size() > image::kMaxImportName) return "the import name is longer than 255 bytes";
    // "!Xlib!f" passes. "!X!f" (empty library), "!Xlib!" (empty routine) and "!Xlib" (no second
    // '!') are rejected. Empty names never get here, because resolve rejects them first.
    if (name.rfind("!X", 0) == 0) {
      size_t bang = name.find('!', 2);
      if (bang == std::string::npos || bang == 2 || bang + 1 == name.size())
        return "a library import must read \"!X\" library \"!\" routine";
    } else if (name == "!") {
      return "a deferred import needs a name after \"!\"";
    }
    return "";
  }

  std::string addImportSite(const std::string& name, std::span<const uint8_t> section, uint32_t offset, uint32_t at,
                            uint32_t addend) {
    // The displacement must follow an E8 byte in the section's own bytes. An offset of 0 has no
    // byte before it.
    if (offset == 0 || section[offset - 1] != kCallOpcode)
      return "an import can only be reached by a call (E8), not by this instruction";
    // The field will be overwritten with a chain link, so the only addend allowed is the -4 a
    // plain call carries.
    if (addend != kCallAddend) return "the call has an addend the import chain cannot honour";
    if (auto e = checkImportName(name); !e.empty()) return e;
    // The index is the current size, which is the right one only when the name is new.
    auto [it, fresh] = importIndex_.try_emplace(name, imports_.size());
    if (fresh) imports_.push_back({name, {}});
    imports_[it->second].sites.push_back(at);
    return "";
  }

  std::string checkOverlaps() {
    for (auto* fields : {&codeFields_, &dataFields_}) {
      std::sort(fields->begin(), fields->end());
      for (size_t k = 1; k < fields->size(); k++)
        if ((*fields)[k] - (*fields)[k - 1] < 4)
          return std::string("two relocations overlap at ") + (fields == &codeFields_ ? "code" : "data") +
                 " offset " + hex((*fields)[k]);
    }
    return "";
  }

  std::string findFixedSymbol(const char* name, Target::Kind kind, Target& t) const {
    // Only globals_ is searched, so a local or common symbol with this name does not count.
    auto it = globals_.find(name);
    if (it == globals_.end()) return std::string("no object defines the global symbol '") + name + "'";
    if (auto e = resolveDefined(it->second.object, it->second.symbol, t); !e.empty()) return e;
    if (t.kind != kind)
      return std::string("the symbol '") + name + "' must lie in " + (kind == Target::Code ? "code" : "data");
    return "";
  }

  std::string setFixedWords() {
    Target entry, table;
    if (auto e = findFixedSymbol(kEntrySymbol, Target::Code, entry); !e.empty()) return e;
    if (auto e = findFixedSymbol(kProjectTableSymbol, Target::Data, table); !e.empty()) return e;
    // Words 0 and 4 hold block offsets and are listed as a code pointer and a data pointer, so
    // they are relocated like any other.
    image::storeU32(out_.data, 0, entry.value);
    image::storeU32(out_.data, 4, table.value);
    pointers_.push_back({0, PointerKind::Code});
    pointers_.push_back({4, PointerKind::Data});
    return "";
  }

  // Data fixups in code order, then one chain per import: each call's
  // displacement field holds the code offset of the next site's field, the
  // last one 0.
  std::string buildFixups() {
    std::sort(dataFixups_.begin(), dataFixups_.end());
    for (uint32_t at : dataFixups_) image::appendDataFixup(out_.fixups, at);
    for (Import& imp : imports_) {
      std::sort(imp.sites.begin(), imp.sites.end());
      for (size_t k = 0; k < imp.sites.size(); k++)
        image::storeU32(out_.code, imp.sites[k], k + 1 < imp.sites.size() ? imp.sites[k + 1] : 0);
      // An import is created only together with its first site, so front() always has an element.
      image::appendImport(out_.fixups, imp.sites.front(), imp.name);
    }
    return "";
  }
};

}  // namespace

std::string linkObjects(const std::vector<ObjectFile>& objects, image::Image& out) {
  // The image is reset before linking and again on failure, so a caller never keeps blocks from a
  // failed or earlier link. Each call uses a fresh Linker.
  out = image::Image{};
  std::string e = Linker(out).run(objects);
  if (!e.empty()) out = image::Image{};
  return e;
}

}  // namespace qx::link
