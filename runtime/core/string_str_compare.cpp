// StringStrCompare: byte order (mode 0) or locale order with case counting
// (any other mode).
#include <cstring>

#include "core/collation.h"
#include "core/string_library.h"

using namespace qx;

extern "C" int32_t StringStrCompare(QxString* a, QxString* b, int32_t mode) {
  const uint8_t* pa = (const uint8_t*)strings::text(a);
  const uint8_t* pb = (const uint8_t*)strings::text(b);
  int32_t na = strings::length(a), nb = strings::length(b);
  if (mode != 0) return collation::compare(pa, na, pb, nb, false);
  int d = memcmp(pa, pb, na < nb ? na : nb);
  if (d) return d < 0 ? -1 : 1;
  return na < nb ? -1 : na > nb;
}
