// Element vectors: storage grows geometrically (16 elements at least) so
// that runs of writes, appends and inserts take amortised constant time.
#include "core/element_vector.h"

#include <cstdlib>
#include <cstring>

#include "core/block_alloc.h"

namespace qx::vectors {
namespace {

constexpr int32_t kGrowStep = 16;

// Storage for cap elements, reckoned in 64 bits: on a 32-bit host a large
// bound times 8 would otherwise wrap to a small block that later writes
// overrun.
void* resized(void* data, int64_t cap, int32_t elemSize) {
  uint64_t bytes = (uint64_t)cap * (uint64_t)elemSize;
  if (bytes > SIZE_MAX) blocks::outOfMemory(bytes);
  void* block = realloc(data, (size_t)bytes);
  if (!block) blocks::outOfMemory(bytes);
  return block;
}

void reserve(Vector* v, int32_t n) {
  if (n <= v->capacity) return;
  int64_t cap = (int64_t)v->capacity + v->capacity / 2;
  if (cap < (int64_t)v->capacity + kGrowStep) cap = (int64_t)v->capacity + kGrowStep;
  if (cap < n) cap = n;
  if (cap > INT32_MAX) cap = INT32_MAX;
  uint8_t* data = (uint8_t*)resized(v->data, cap, v->elemSize);
  v->data = data;
  v->capacity = (int32_t)cap;
}

}  // namespace

Vector* create() {
  Vector* v = (Vector*)calloc(1, sizeof(Vector));
  if (!v) blocks::outOfMemory(sizeof(Vector));
  v->elemSize = 4;
  return v;
}

void destroy(Vector* v) {
  if (!v) return;
  free(v->data);
  free(v);
}

void useDoubles(Vector* v) {
  if (v->elemSize == 8) return;
  uint8_t* wide = (uint8_t*)calloc(v->capacity ? v->capacity : 1, 8);
  if (!wide) blocks::outOfMemory((uint64_t)(v->capacity ? v->capacity : 1) * 8);
  for (int32_t i = 0; i < v->count; i++) memcpy(wide + i * 8, v->data + i * 4, 4);
  free(v->data);
  v->data = wide;
  v->elemSize = 8;
}

void setCount(Vector* v, int32_t n) {
  if (n < 0) n = 0;
  if (n > v->count) {
    reserve(v, n);
    memset(at(v, v->count), 0, (size_t)((int64_t)(n - v->count) * v->elemSize));
  }
  v->count = n;
}

void insertAt(Vector* v, int32_t k) {
  reserve(v, v->count + 1);
  memmove(at(v, k + 1), at(v, k), (size_t)(v->count - k) * v->elemSize);
  memset(at(v, k), 0, v->elemSize);
  v->count++;
}

void removeAt(Vector* v, int32_t k) {
  memmove(at(v, k), at(v, k + 1), (size_t)(v->count - k - 1) * v->elemSize);
  v->count--;
}

}  // namespace qx::vectors
