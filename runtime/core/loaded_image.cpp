// The process-wide record of the loaded application image, and the lookup
// of its resources (u32 big-endian count R, R big-endian offsets from the
// data that follows them, then the data).
#include "core/loaded_image.h"

namespace qx::image {

namespace {
LoadedImage gLoaded{};

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
}  // namespace

const LoadedImage& loaded() { return gLoaded; }
void setLoaded(const LoadedImage& image) { gLoaded = image; }

bool resource(uint32_t number, const uint8_t** bytes, uint64_t* available) {
  const uint8_t* table = gLoaded.resources;
  uint64_t size = gLoaded.resourceLength;
  if (!table || size < 4) return false;
  uint32_t count = bigEndian(table);
  if (number < 1 || number > count || 4 + 4 * uint64_t(count) > size) return false;
  uint64_t start = 4 + 4 * uint64_t(count) + bigEndian(table + 4 * number);
  if (start >= size) return false;
  *bytes = table + start;
  *available = size - start;
  return true;
}

uint64_t resourceLength(uint32_t number) {
  const uint8_t* first = nullptr;
  uint64_t available = 0;
  if (!resource(number, &first, &available)) return 0;
  const uint8_t* table = gLoaded.resources;
  uint32_t count = bigEndian(table);
  uint64_t start = first - table, end = start + available;
  for (uint32_t k = 1; k <= count; k++) {
    uint64_t other = 4 + 4 * uint64_t(count) + bigEndian(table + 4 * k);
    if (other > start && other < end) end = other;
  }
  return end - start;
}

}  // namespace qx::image
