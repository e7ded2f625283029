// Assembly output helpers and the byte encodings of the unwinder's records.
#include "compiler/asm_out.h"

#include <cstdio>
#include <cstring>

#include "runtime/core/frame_records.h"

namespace qx::lang {

namespace {

// Writes sixteen values per .byte line; an empty vector gives just "\n".
std::string byteList(const std::vector<uint8_t>& b) {
  std::string s;
  for (size_t i = 0; i < b.size(); i++) {
    if (i % 16 == 0) s += (i ? "\n\t.byte " : "\t.byte ");
    else s += ",";
    s += std::to_string(b[i]);
  }
  return s + "\n";
}

}  // namespace

// For example, "ab" gives 2,'a','b',0 with no padding, while "abc" gives five bytes padded to
// eight.
std::vector<uint8_t> stringConstantBytes(const std::string& s) {
  std::vector<uint8_t> b;
  b.push_back(static_cast<uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
  while (b.size() % 4) b.push_back(0);
  return b;
}

// Only quotes and backslashes are escaped; every other character is copied as it is.
std::string asmQuoted(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

// The same text always gets the same label, numbered by the pool's size, so the first is .Ls0. The
// empty string is not pooled.
std::string AsmOut::stringConst(const std::string& s) {
  if (s.empty()) return "";
  auto it = strings_.find(s);
  if (it != strings_.end()) return it->second;
  std::string l = ".Ls" + std::to_string(strings_.size());
  strings_[s] = l;
  stringOrder_.push_back({l, s});
  return l;
}

// Constants are pooled by bit pattern, so 0.0 and -0.0 get separate labels.
std::string AsmOut::doubleConst(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  auto it = doubles_.find(bits);
  if (it != doubles_.end()) return it->second;
  std::string l = ".Ld" + std::to_string(doubles_.size());
  doubles_[bits] = l;
  return l;
}

// Strings are written in order of first use, doubles in ascending order of their bits.
void AsmOut::flushConstants() {
  data += "\t.balign 4\n";
  for (auto& [l, s] : stringOrder_) {
    // length byte, text, 0, padding; then the record {1, text, L, L}
    data += l + "_text:\n" + byteList(stringConstantBytes(s));
    data += l + ":\n\t.long 1, " + l + "_text, " + std::to_string(s.size()) + ", " + std::to_string(s.size()) + "\n";
  }
  for (auto& [bits, l] : doubles_) {
    char buf[64];
    // The low word comes first, which matches the little-endian layout of an i386 double.
    std::snprintf(buf, sizeof buf, "\t.long 0x%08x, 0x%08x\n", static_cast<unsigned>(bits & 0xFFFFFFFFu),
                  static_cast<unsigned>(bits >> 32));
    data += l + ":\n" + buf;
  }
}

// The record starts with a short jump over its own body, whose length must fit one byte. A
// kNoHandler entry takes one byte; every other kind also takes an offset byte.
std::string callSiteRecord(const std::vector<SiteEntry>& entries) {
  namespace fr = qx::frame_records;
  std::vector<uint8_t> body{fr::kMarker};
  for (const auto& e : entries) {
    body.push_back(e.kind);
    if (e.kind != fr::kNoHandler) body.push_back(e.offset);
  }
  body.push_back(fr::kEnd);
  std::vector<uint8_t> all{fr::kJumpShort, static_cast<uint8_t>(body.size())};
  all.insert(all.end(), body.begin(), body.end());
  return byteList(all);
}

// `uniq` must differ between functions so that the _hN labels do not clash. A local's offset is
// written as 16 bits, high byte first: -8 becomes 0xFFF8, written as 255,248.
std::string frameRecordList(const std::vector<FrameEntry>& entries, const std::string& uniq) {
  namespace fr = qx::frame_records;
  std::string s = "\t.byte " + std::to_string(fr::kMarker) + "\n";
  int n = 0;
  for (const auto& e : entries) {
    if (e.kind == fr::kHandler) {
      std::string here = uniq + "_h" + std::to_string(n++);
      std::string d = "(" + e.handlerLabel + "-" + here + ")";
      s += "\t.byte " + std::to_string(fr::kHandler) + "," + std::to_string(e.classIndex >> 8) + "," + std::to_string(e.classIndex & 0xFF) + "\n";
      // The displacement is the handler's label minus the byte after the class index, written as
      // four bytes, high byte first, and computed by the assembler.
      s += here + ":\n\t.byte (" + d + ">>24)&255,(" + d + ">>16)&255,(" + d + ">>8)&255," + d + "&255\n";
    } else {
      uint16_t o = static_cast<uint16_t>(e.offset);
      s += "\t.byte " + std::to_string(e.kind) + "," + std::to_string(o >> 8) + "," + std::to_string(o & 0xFF) + "\n";
    }
  }
  return s + "\t.byte " + std::to_string(fr::kEnd) + "\n";
}

}  // namespace qx::lang
