// A bounds-checked reader over a byte stream of the image: raw bytes, u32
// (little- or big-endian), compact integers and counted strings. A read that
// finds too few bytes fails, leaves its output unchanged and marks the
// reader failed.
#pragma once
#include <cstdint>

#include "core/strings.h"

namespace qx::rd {

struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool ok = true;

  bool take(int32_t n, const uint8_t** out);
  bool byte(uint8_t* out);
  bool u32(uint32_t* out);
  bool u32be(uint32_t* out);
  bool compact(int32_t* out);
  // A compact length L, then L bytes; L below 1 is the empty string. *out
  // gets a new string owned by the caller.
  bool counted(QxString** out);
};

}  // namespace qx::rd
