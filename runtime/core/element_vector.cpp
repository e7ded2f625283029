// Element vectors: storage grows geometrically (16 elements at least) so
// that runs of writes, appends and inserts take amortised constant time.
#include "core/element_vector.h"

#include <cstdlib>
#include <cstring>

namespace qx::vec {
namespace {

constexpr int32_t kGrowStep = 16;

void reserve(Vector* v, int32_t n) {
  if (n <= v->capacity) return;
  int32_t cap = v->capacity + v->capacity / 2;
  if (cap < v->capacity + kGrowStep) cap = v->capacity + kGrowStep;
  if (cap < n) cap = n;
  uint8_t* data = (uint8_t*)realloc(v->data, (size_t)cap * v->elemSize);
  if (!data) abort();
  v->data = data;
  v->capacity = cap;
}

}  // namespace

Vector* create() {
  Vector* v = (Vector*)calloc(1, sizeof(Vector));
  if (!v) abort();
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
  if (!wide) abort();
  for (int32_t i = 0; i < v->count; i++) memcpy(wide + i * 8, v->data + i * 4, 4);
  free(v->data);
  v->data = wide;
  v->elemSize = 8;
}

void setCount(Vector* v, int32_t n) {
  if (n < 0) n = 0;
  if (n > v->count) {
    reserve(v, n);
    memset(at(v, v->count), 0, (size_t)(n - v->count) * v->elemSize);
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

}  // namespace qx::vec
