// MemoryBlock: raw bytes with typed accessors at byte offsets, in the
// machine's (little-endian) order. A block made by NewMemoryBlock owns its
// bytes and knows their number: an access that does not lie wholly inside
// raises OutOfBoundsException and touches nothing. A block made over a
// pointer (PtrToMemoryBlock, the Ptr accessor) has no known size and is
// not checked, except that it never stands for address 0.
#include <cstring>

#include "core/block_alloc.h"
#include "core/library_raise.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

using namespace qx;

namespace {

constexpr int32_t kSizeField = 16;
constexpr int32_t kDataField = 20;
constexpr int32_t kOwnsField = 24;

uint8_t* data(QxObject* m) { return objects::field<uint8_t*>(m, kDataField); }
bool owned(QxObject* m) { return objects::field<uint8_t>(m, kOwnsField) != 0; }

// The address of n bytes at offset, or null after raising when they do not
// lie inside an owned block.
uint8_t* at(QxObject* m, int32_t offset, int64_t n) {
  if (!m) return nullptr;
  if (owned(m) && (offset < 0 || int64_t(offset) + n > objects::field<int32_t>(m, kSizeField))) {
    library::raiseOutOfBounds();
    return nullptr;
  }
  return data(m) ? data(m) + offset : nullptr;
}

template <typename T>
T load(QxObject* m, int32_t offset) {
  T v{};
  if (uint8_t* p = at(m, offset, sizeof(T))) std::memcpy(&v, p, sizeof(T));
  return v;
}

template <typename T>
void store(QxObject* m, int32_t offset, T v) {
  if (uint8_t* p = at(m, offset, sizeof(T))) std::memcpy(p, &v, sizeof(T));
}

QxObject* overPointer(uint8_t* p) {
  if (!p) return nullptr;
  QxObject* m = objects::create(runtime_classes::get(runtime_classes::Id::MemoryBlock));
  objects::field<uint8_t*>(m, kDataField) = p;
  return m;
}

void destroyMemoryBlock(QxObject* m, QxClass*) {
  if (owned(m)) blocks::release(data(m), objects::field<int32_t>(m, kSizeField));
  objects::field<uint8_t*>(m, kDataField) = nullptr;
  objects::field<int32_t>(m, kSizeField) = 0;
}

}  // namespace

extern const QxClassBehaviour qxClass_MemoryBlock = {
    nullptr, destroyMemoryBlock, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

// size bytes of zeros, owned by the block; nil for a negative size.
QxObject* newMemoryBlock(int32_t size) {
  if (size < 0) return nullptr;
  QxObject* m = objects::create(runtime_classes::get(runtime_classes::Id::MemoryBlock));
  uint8_t* p = static_cast<uint8_t*>(blocks::alloc(size));
  if (p) std::memset(p, 0, size_t(size));
  objects::field<int32_t>(m, kSizeField) = size;
  objects::field<uint8_t*>(m, kDataField) = p;
  objects::field<uint8_t>(m, kOwnsField) = 1;
  return m;
}

QxObject* PtrToMemoryBlock(uint8_t* p) { return overPointer(p); }
uint8_t* memoryBlockGetPtr(QxObject* m) { return m ? data(m) : nullptr; }

int32_t memoryGetLong(QxObject* m, int32_t offset) { return load<int32_t>(m, offset); }
void memorySetLong(QxObject* m, int32_t offset, int32_t v) { store<int32_t>(m, offset, v); }
int32_t memoryGetShort(QxObject* m, int32_t offset) { return load<int16_t>(m, offset); }
void memorySetShort(QxObject* m, int32_t offset, int32_t v) { store<int16_t>(m, offset, int16_t(v)); }
int32_t memoryGetUShort(QxObject* m, int32_t offset) { return load<uint16_t>(m, offset); }
int32_t memoryGetByte(QxObject* m, int32_t offset) { return load<uint8_t>(m, offset); }
void memorySetByte(QxObject* m, int32_t offset, int32_t v) { store<uint8_t>(m, offset, uint8_t(v)); }
double memoryGetSingle(QxObject* m, int32_t offset) { return double(load<float>(m, offset)); }
void memorySetSingle(QxObject* m, int32_t offset, double v) { store<float>(m, offset, float(v)); }

QxObject* memoryGetPtr(QxObject* m, int32_t offset) { return overPointer(load<uint8_t*>(m, offset)); }
void memorySetPtr(QxObject* m, int32_t offset, QxObject* target) {
  store<uint8_t*>(m, offset, target ? data(target) : nullptr);
}

QxString* memoryGetPString(QxObject* m, int32_t offset) {
  int32_t n = load<uint8_t>(m, offset);
  const uint8_t* p = n ? at(m, offset, int64_t(n) + 1) : nullptr;
  return p ? strings::make(p + 1, n) : nullptr;
}

// A text longer than 255 bytes keeps its first 255.
void memorySetPString(QxObject* m, int32_t offset, QxString* text) {
  int32_t n = strings::length(text) > 255 ? 255 : strings::length(text);
  if (uint8_t* p = at(m, offset, int64_t(n) + 1)) {
    p[0] = uint8_t(n);
    std::memcpy(p + 1, strings::text(text), size_t(n));
  }
}

// The bytes up to a 0 byte; in an owned block at most up to its end.
QxString* memoryGetCString(QxObject* m, int32_t offset) {
  const uint8_t* p = at(m, offset, 0);
  if (!p) return nullptr;
  size_t limit = owned(m) ? size_t(objects::field<int32_t>(m, kSizeField) - offset) : SIZE_MAX;
  size_t n = 0;
  while (n < limit && p[n]) n++;
  return n ? strings::make(p, int32_t(n)) : nullptr;
}

void memorySetCString(QxObject* m, int32_t offset, QxString* text) {
  int32_t n = strings::length(text);
  if (uint8_t* p = at(m, offset, int64_t(n) + 1)) {
    std::memcpy(p, strings::text(text), size_t(n));
    p[n] = 0;
  }
}

}  // extern "C"
