// Encoding the code fixup stream and the data relocation stream of an image.
#include "image_blocks.h"

#include <algorithm>

namespace qx::image {
namespace {

void appendU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Splits a gap into advance words of at most kMaxAdvance bytes, each holding its step minus one. A
// gap of 2 * kMaxAdvance + 5 bytes gives three words, and a gap of 0 gives none.
void appendAdvance(std::vector<uint8_t>& out, uint32_t bytes) {
  while (bytes > 0) {
    uint32_t step = std::min(bytes, kMaxAdvance);
    appendU16(out, static_cast<uint16_t>(kAdvance | (step - 1)));
    bytes -= step;
  }
}

// Splits a count of consecutive 32-bit words the same way, into run words of at most kMaxRun,
// tagged by pointer kind.
void appendRun(std::vector<uint8_t>& out, PointerKind kind, uint32_t words) {
  uint16_t base = kind == PointerKind::Code ? kCodeRun : kDataRun;
  while (words > 0) {
    uint32_t step = std::min(words, kMaxRun);
    appendU16(out, static_cast<uint16_t>(base | (step - 1)));
    words -= step;
  }
}

}  // namespace

void appendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void storeU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t loadU32(const std::vector<uint8_t>& bytes, size_t at) {
  // The last byte is widened before its 24-bit shift, so the result is not formed in a signed int.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void appendDataFixup(std::vector<uint8_t>& fixups, uint32_t codeOffset) {
  fixups.push_back(kDataReference);
  appendU32(fixups, codeOffset);
}

void appendImport(std::vector<uint8_t>& fixups, uint32_t chainHead, const std::string& name) {
  fixups.push_back(kImport);
  appendU32(fixups, chainHead);
  fixups.push_back(static_cast<uint8_t>(name.size()));
  fixups.insert(fixups.end(), name.begin(), name.end());
}

// Sorting works on the by-value copy, not the caller's list. Data words at 0 and 4, code at 8 and
// data at 20 encode as a data run of 2, a code run of 1, an advance of 8 and a data run of 1.
std::string encodeDataRelocations(std::vector<DataPointer> pointers, std::vector<uint8_t>& out) {
  std::sort(pointers.begin(), pointers.end(),
            [](const DataPointer& a, const DataPointer& b) { return a.offset < b.offset; });
  uint64_t cursor = 0;
  size_t i = 0;
  while (i < pointers.size()) {
    // The cursor marks the end of the last run, so a repeated offset, or a word starting inside
    // the previous word (8 then 10, cursor 12), is rejected.
    if (pointers[i].offset < cursor)
      return "two relocated words overlap at data offset " + std::to_string(pointers[i].offset);
    appendAdvance(out, static_cast<uint32_t>(pointers[i].offset - cursor));
    // Extend the run while the next pointer is the next word and of the same kind.
    size_t end = i + 1;
    while (end < pointers.size() && pointers[end].kind == pointers[i].kind &&
           pointers[end].offset == pointers[end - 1].offset + 4)
      end++;
    appendRun(out, pointers[i].kind, static_cast<uint32_t>(end - i));
    // Kept in 64 bits so a word ending at 2^32 does not wrap the cursor back to 0.
    cursor = uint64_t{pointers[end - 1].offset} + 4;
    i = end;
  }
  return "";
}

}  // namespace qx::image
