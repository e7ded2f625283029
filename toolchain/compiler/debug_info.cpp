// DWARF 4 debug information of the compiled functions and their variables.
#include "compiler/debug_info.h"

#include <cstdint>

#include "compiler/codegen.h"

namespace qx::lang {
namespace {

// DWARF constants used here.
enum : int {
  // Values of tags, attributes, forms, encodings and expression operators as the DWARF 4 standard
  // numbers them.
  kTagCompileUnit = 0x11, kTagBaseType = 0x24, kTagPointerType = 0x0f, kTagStructureType = 0x13,
  kTagMember = 0x0d, kTagSubprogram = 0x2e, kTagVariable = 0x34, kTagFormalParameter = 0x05,
  kAtName = 0x03, kAtByteSize = 0x0b, kAtStmtList = 0x10, kAtLowPc = 0x11, kAtHighPc = 0x12,
  kAtLanguage = 0x13, kAtProducer = 0x25, kAtEncoding = 0x3e, kAtType = 0x49, kAtMemberLocation = 0x38,
  kAtFrameBase = 0x40, kAtLocation = 0x02,
  kFormAddr = 0x01, kFormData1 = 0x0b, kFormData4 = 0x06, kFormString = 0x08, kFormRef4 = 0x13,
  kFormSecOffset = 0x17, kFormExprloc = 0x18,
  kAteBoolean = 0x02, kAteFloat = 0x04, kAteSigned = 0x05, kAteSignedChar = 0x06, kAteUnsigned = 0x08,
  kOpBreg5 = 0x75, kOpFbreg = 0x91, kOpDeref = 0x06,
  kLangC89 = 0x01,  // gdb then reads expressions as C: `print count`, `print *text`
};

// Abbreviation codes.
enum : int { kUnit = 1, kBase, kVoidPointer, kPointer, kStruct, kMember, kFunction, kLocal, kParam };

// The assembler encodes the value as unsigned LEB128, so no byte arithmetic is needed here.
std::string uleb(int v) { return "\t.uleb128 " + std::to_string(v) + "\n"; }

// An abbreviation is its code, tag and children flag, then attribute and form pairs, closed by the
// pair 0, 0.
std::string abbrev(int code, int tag, bool children, const std::vector<std::pair<int, int>>& attrs) {
  std::string s = uleb(code) + uleb(tag) + "\t.byte " + (children ? "1" : "0") + "\n";
  for (auto [a, f] : attrs) s += uleb(a) + uleb(f);
  return s + "\t.byte 0, 0\n";
}

// Each entry emitted later must give its values in exactly the attribute order declared here; the
// final 0 ends the table.
std::string abbreviations() {
  std::string s = "\t.section .debug_abbrev,\"\",@progbits\n.Lqx_abbrev:\n";
  // High PC uses a data form, so under DWARF 4 it holds the length from low PC, not an address.
  s += abbrev(kUnit, kTagCompileUnit, true,
              {{kAtProducer, kFormString}, {kAtLanguage, kFormData1}, {kAtName, kFormString},
               {kAtLowPc, kFormAddr}, {kAtHighPc, kFormData4}, {kAtStmtList, kFormSecOffset}});
  s += abbrev(kBase, kTagBaseType, false, {{kAtName, kFormString}, {kAtByteSize, kFormData1}, {kAtEncoding, kFormData1}});
  s += abbrev(kVoidPointer, kTagPointerType, false, {{kAtByteSize, kFormData1}});
  s += abbrev(kPointer, kTagPointerType, false, {{kAtByteSize, kFormData1}, {kAtType, kFormRef4}});
  s += abbrev(kStruct, kTagStructureType, true, {{kAtName, kFormString}, {kAtByteSize, kFormData1}});
  s += abbrev(kMember, kTagMember, false, {{kAtName, kFormString}, {kAtType, kFormRef4}, {kAtMemberLocation, kFormData1}});
  s += abbrev(kFunction, kTagSubprogram, true,
              {{kAtName, kFormString}, {kAtLowPc, kFormAddr}, {kAtHighPc, kFormData4}, {kAtFrameBase, kFormExprloc}});
  s += abbrev(kLocal, kTagVariable, false, {{kAtName, kFormString}, {kAtType, kFormRef4}, {kAtLocation, kFormExprloc}});
  s += abbrev(kParam, kTagFormalParameter, false, {{kAtName, kFormString}, {kAtType, kFormRef4}, {kAtLocation, kFormExprloc}});
  return s + "\t.byte 0\n";
}

// A ref4 is an offset from the start of the unit header, which is where .Lqx_info sits, at the
// length word.
std::string dieRef(const std::string& label) { return "\t.long " + label + " - .Lqx_info\n"; }

// The types, each at a label .Lqx_type_NAME.
std::string types() {
  auto base = [](const char* name, int size, int encoding) {
    return std::string(".Lqx_type_") + name + ":\n" + uleb(kBase) + "\t.string \"" + name + "\"\n\t.byte " +
           std::to_string(size) + ", " + std::to_string(encoding) + "\n";
  };
  // char serves as the pointee of Text, and Word types the unsigned fields of the string record.
  std::string s = base("Integer", 4, kAteSigned) + base("Boolean", 4, kAteBoolean) + base("Single", 4, kAteFloat) +
                  base("Double", 8, kAteFloat) + base("char", 1, kAteSignedChar) + base("Word", 4, kAteUnsigned);
  // Object has no pointee type, so gdb shows it as a void pointer of 4 bytes.
  s += ".Lqx_type_Object:\n" + uleb(kVoidPointer) + "\t.byte 4\n";
  s += ".Lqx_type_Text:\n" + uleb(kPointer) + "\t.byte 4\n" + dieRef(".Lqx_type_char");
  // A String is a pointer to its record; the buffer starts with a length byte.
  s += ".Lqx_type_Record:\n" + uleb(kStruct) + "\t.string \"StringRecord\"\n\t.byte 16\n";
  const char* fields[] = {"refs", "buffer", "size", "length"};
  // The four members lie at offsets 0, 4, 8 and 12 of the 16-byte record; only buffer is a char
  // pointer, the others are Word.
  for (int i = 0; i < 4; i++)
    s += uleb(kMember) + "\t.string \"" + fields[i] + "\"\n" + dieRef(i == 1 ? ".Lqx_type_Text" : ".Lqx_type_Word") +
         "\t.byte " + std::to_string(4 * i) + "\n";
  // This zero closes the structure's member children.
  s += "\t.byte 0\n";
  s += ".Lqx_type_String:\n" + uleb(kPointer) + "\t.byte 4\n" + dieRef(".Lqx_type_Record");
  return s;
}

std::string typeLabel(const Type& t) {
  switch (t.kind) {
    case TypeKind::Integer: return ".Lqx_type_Integer";
    case TypeKind::Boolean: return ".Lqx_type_Boolean";
    case TypeKind::Single: return ".Lqx_type_Single";
    case TypeKind::Double: return ".Lqx_type_Double";
    case TypeKind::String: return ".Lqx_type_String";
    // Every other kind, such as objects and arrays, is described as an untyped pointer.
    default: return ".Lqx_type_Object";
  }
}

// Signed LEB128: bytes stop once the remaining value is all sign bits and bit 0x40 of the last
// byte agrees; 64 becomes 0xC0, 0x00, while -8 becomes the single byte 0x78.
std::vector<uint8_t> sleb(int64_t v) {
  std::vector<uint8_t> out;
  for (bool more = true; more;) {
    uint8_t b = v & 0x7F;
    v >>= 7;
    more = !((v == 0 && !(b & 0x40)) || (v == -1 && (b & 0x40)));
    out.push_back(more ? b | 0x80 : b);
  }
  return out;
}

// An expression as exprloc bytes: its length, then the bytes.
std::string exprloc(const std::vector<uint8_t>& e) {
  // The exprloc form is the uleb length of the expression followed by its bytes.
  std::string s = uleb(static_cast<int>(e.size())) + "\t.byte ";
  for (size_t i = 0; i < e.size(); i++) s += (i ? ", " : "") + std::to_string(e[i]);
  return s + "\n";
}

std::string variable(int code, const std::string& name, const Type& type, int offset, bool byRef) {
  // Locations are offsets from the frame base; a by-reference parameter adds a dereference so gdb
  // shows the referenced value, not the slot's address.
  std::vector<uint8_t> e{kOpFbreg};
  for (uint8_t b : sleb(offset)) e.push_back(b);
  if (byRef) e.push_back(kOpDeref);
  return uleb(code) + "\t.string " + asmQuoted(name) + "\n" + dieRef(typeLabel(type)) + exprloc(e);
}

// The function spans its range's start and end labels; its frame base is register 5 plus 0, from
// which all slot offsets are counted.
std::string function(const LineMarks::Range& r) {
  const Func& f = *r.func;
  std::string s = uleb(kFunction) + "\t.string " + asmQuoted(placeName(f)) + "\n\t.long " + r.start + "\n\t.long " + r.end +
                  " - " + r.start + "\n" + exprloc({kOpBreg5, 0});
  // A method's Self is listed first, typed as an Object, at offset 8.
  if (f.isMethod) s += variable(kParam, "Self", Type::of(TypeKind::Object), 8, false);
  for (const Var* p : f.params) {
    // A parameter with its own copy is described at the copy's slot, the one the function body
    // works on.
    s += variable(kParam, p->name, p->type, paramHasOwnCopy(*p) ? p->copyOffset : p->offset, p->byRef);
  }
  for (const Var* v : f.locals) s += variable(kLocal, v->name, v->type, v->offset, false);
  // The zero closes the function's children list.
  return s + "\t.byte 0\n";
}

}  // namespace

std::string debugInfoSections(const std::vector<LineMarks::Range>& ranges, const std::string& unitName) {
  std::string s = abbreviations();
  // The unit length counts from .Lqx_info_start, so it leaves out the length word itself.
  s += "\t.section .debug_info,\"\",@progbits\n.Lqx_info:\n\t.long .Lqx_info_end - .Lqx_info_start\n";
  // Version 4, the abbreviation table's offset, then an address size of 4 bytes.
  s += ".Lqx_info_start:\n\t.value 4\n\t.long .Lqx_abbrev\n\t.byte 4\n";
  // The unit covers the whole .text section between the two labels, and its statement list points
  // at the line section's start.
  s += uleb(kUnit) + "\t.string \"qxc\"\n\t.byte " + std::to_string(kLangC89) + "\n\t.string " + asmQuoted(unitName) +
       "\n\t.long " + kTextStart + "\n\t.long " + kTextEnd + " - " + kTextStart + "\n\t.long .Lqx_line\n";
  s += types();
  // Ranges without a function are skipped; only those with one get a subprogram entry.
  for (const auto& r : ranges)
    if (r.func) s += function(r);
  // The zero ends the unit's children: types and functions.
  s += "\t.byte 0\n.Lqx_info_end:\n";
  // The assembler fills this section with the line program of the .loc lines.
  s += "\t.section .debug_line,\"\",@progbits\n.Lqx_line:\n";
  return s;
}

}  // namespace qx::lang
