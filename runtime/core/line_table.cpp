// Reading the image's line table (format in line_table.h). Nothing is read
// until a place is asked for; the table is then found once among the
// project items, and every word, text and mark is checked against the
// data and code blocks before use.
#include "core/line_table.h"

#include <atomic>

#include "core/loaded_image.h"
#include "core/strings.h"

namespace qx::line_table {
namespace {

struct Blocks {
  uintptr_t data, dataEnd, code, codeEnd;
  bool inData(uintptr_t p, uint64_t n) const { return p >= data && p <= dataEnd && n <= dataEnd - p; }
  bool inCode(uintptr_t p, uint64_t n) const { return p >= code && p <= codeEnd && n <= codeEnd - p; }
};

Blocks blocks() {
  const auto& i = qx::image::loaded();
  auto d = reinterpret_cast<uintptr_t>(i.data), c = reinterpret_cast<uintptr_t>(i.code);
  return {d, d + i.dataLength, c, c + i.codeLength};
}

const uint32_t* word(uintptr_t a) { return reinterpret_cast<const uint32_t*>(a); }

// The table's item (its word 0), or 0: the project table is C classes,
// then K items.
uintptr_t findItem(const Blocks& b) {
  if (!b.data || !b.inData(b.data, 8)) return 0;
  uintptr_t table = word(b.data)[1];
  if (!b.inData(table, 4)) return 0;
  uintptr_t countAt = table + 4 + uint64_t{word(table)[0]} * 4;
  if (!b.inData(countAt, 4)) return 0;
  uint32_t k = word(countAt)[0];
  if (!b.inData(countAt + 4, uint64_t{k} * 4)) return 0;
  for (uint32_t j = 0; j < k; j++) {
    uintptr_t item = word(countAt + 4)[j];
    if (item && b.inData(item, 8) && word(item)[0] == kItemKind) {
      uint64_t bytes = 8 + uint64_t{word(item)[1]} * kRecordWords * 4;
      return b.inData(item, bytes) ? item : 0;
    }
  }
  return 0;
}

// 1: not looked for yet; 0: none; otherwise the item.
std::atomic<uintptr_t> gItem{1};

uintptr_t item(const Blocks& b) {
  uintptr_t i = gItem.load();
  if (i == 1) {
    i = findItem(b);
    if (b.data) gItem.store(i);  // before the image is loaded there is nothing to keep
  }
  return i;
}

// One LEB128 number at p, not past end; false when it runs past end.
bool leb(const uint8_t*& p, const uint8_t* end, bool isSigned, int64_t* v) {
  uint64_t result = 0;
  int shift = 0;
  uint8_t byte = 0;
  do {
    if (p >= end || shift > 56) return false;
    byte = *p++;
    result |= uint64_t{byte & 0x7Fu} << shift;
    shift += 7;
  } while (byte & 0x80);
  if (isSigned && shift < 64 && (byte & 0x40)) result |= ~uint64_t{0} << shift;
  *v = static_cast<int64_t>(result);
  return true;
}

// The line of offset `at` of a function from its marks; 0 when the marks
// are damaged or none lies at or before it.
int32_t lineAt(const Blocks& b, uintptr_t marks, uint64_t at) {
  if (!b.inData(marks, 4)) return 0;
  uint32_t n = word(marks)[0];
  auto p = reinterpret_cast<const uint8_t*>(marks + 4), end = reinterpret_cast<const uint8_t*>(b.dataEnd);
  int64_t offset = 0, line = 0, found = 0;
  for (uint32_t i = 0; i < n; i++) {
    int64_t distance, difference;
    if (!leb(p, end, false, &distance) || !leb(p, end, true, &difference)) return 0;
    offset += distance;
    line += difference;
    if (static_cast<uint64_t>(offset) > at) break;
    found = line;
  }
  return static_cast<int32_t>(found);
}

bool text(const Blocks& b, uintptr_t record, const char** s, int32_t* n) {
  if (!b.inData(record, sizeof(QxString))) return false;
  auto str = reinterpret_cast<const QxString*>(record);
  auto bytes = reinterpret_cast<uintptr_t>(str->buffer);
  if (!b.inData(bytes, uint64_t{1} + static_cast<uint32_t>(str->length))) return false;
  *s = qx::strings::text(str);
  *n = str->length;
  return true;
}

}  // namespace

bool find(uintptr_t a, Place* out) {
  Blocks b = blocks();
  uintptr_t table = b.inCode(a, 1) ? item(b) : 0;
  if (!table) return false;
  const uint32_t* records = word(table) + 2;
  for (uint32_t f = 0; f < word(table)[1]; f++) {
    const uint32_t* r = records + f * kRecordWords;
    if (a < r[0] || a - r[0] >= r[1]) continue;
    if (!text(b, r[2], &out->function, &out->functionLength) || !text(b, r[3], &out->file, &out->fileLength))
      return false;
    out->line = lineAt(b, r[4], a - r[0]);
    return true;
  }
  return false;
}

bool present() { return item(blocks()) != 0; }

void reset() { gItem.store(1); }

}  // namespace qx::line_table
