// Reading the data relocation block run by run.
#include "loader/image_format.h"

namespace qx::image {

// Setting pos_ to length_ makes every later next() return false at once, while the stop reason,
// offset and word stay readable.
bool RelocationReader::halt(Stop why, uint32_t at, uint16_t word) {
  stop_ = why;
  stopAt_ = at;
  stopWord_ = word;
  pos_ = length_;
  return false;
}

bool RelocationReader::next(RelocationRun* run) {
  while (pos_ + 2 <= length_) {
    uint32_t at = pos_;
    uint16_t w = uint16_t(bytes_[at] | bytes_[at + 1] << 8);
    pos_ += 2;
    if ((w & kAdvanceMask) == kAdvance) {
      // The low 12 bits hold bytes - 1: 0x8000 advances 1 byte, 0x8FFF advances 4,096.
      cursor_ += (w & kAdvanceBytes) + 1u;
      if (cursor_ > dataLength_) return halt(Stop::kAdvancePastEnd, at, w);
      continue;
    }
    uint16_t kind = w & kRunMask;
    // Words of no known form are skipped without moving the cursor.
    if (kind != kCodeRun && kind != kDataRun && kind != kOtherCodeRun) continue;
    uint32_t words = (w & kRunWords) + 1u;
    // cursor_ never exceeds dataLength_ here, so the subtraction cannot wrap; 0x4203 asks for 4
    // data words, 16 bytes.
    if (dataLength_ - cursor_ < 4 * words) return halt(Stop::kRunPastEnd, at, w);
    *run = {at, w, cursor_, words, kind == kDataRun ? PointerKind::Data : PointerKind::Code};
    cursor_ += 4 * words;
    return true;
  }
  return false;
}

}  // namespace qx::image
