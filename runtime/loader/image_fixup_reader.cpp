// Reading the code fixup block entry by entry.
#include "loader/image_format.h"

namespace qx::image {

bool FixupReader::next(FixupEntry* e) {
  while (pos_ < length_) {
    uint32_t at = pos_;
    uint8_t type = bytes_[pos_];
    // Bytes after the type byte: a data reference needs 4 of them, and an import with a 3-byte
    // name needs 4 + 1 + 3 = 8, so 9 bytes in all.
    uint32_t left = length_ - pos_ - 1;
    if (type == kDataReference) {
      if (left < 4) break;
      *e = {type, at, readU32(bytes_ + at + 1), nullptr, 0};
      pos_ += 5;
      return true;
    }
    if (type == kImport) {
      // Testing left < 5 first keeps left - 5 from wrapping below zero and makes sure the length
      // byte at at + 5 exists.
      if (left < 5 || left - 5 < bytes_[at + 5]) break;
      uint8_t n = bytes_[at + 5];
      *e = {type, at, readU32(bytes_ + at + 1), bytes_ + at + 6, n};
      pos_ += 6 + n;
      return true;
    }
    pos_++;  // an unknown type byte stands alone
  }
  // Each step moves pos_ at most to length_, so only a break over a cut-off entry leaves it short.
  truncated_ = pos_ < length_;
  return false;
}

ImportKind importKind(const uint8_t* name, uint32_t n) {
  // A lone "!" counts as deferred; only a second byte 'X' makes a library import.
  if (n >= 1 && name[0] == '!') return n >= 2 && name[1] == 'X' ? ImportKind::kLibrary : ImportKind::kDeferred;
  return ImportKind::kEntryPoint;
}

}  // namespace qx::image
