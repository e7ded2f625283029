// Changing one-dimensional arrays: Append, Insert, Remove and Sort. The sort
// is stable (equal elements keep their order) and takes O(n log n) time
// whatever the input, ascending by value, Strings in locale order.
#include <algorithm>
#include <cmath>

#include "core/array_elements.h"
#include "core/collation.h"

using namespace qx;
using namespace qx::arrays;

namespace {

template <typename Ops>
void append(QxArray* a, typename Ops::In x) {
  if (!a) return;
  vectors::Vector* v = a->top;
  prepare<Ops>(v);
  int32_t last = ++a->bounds[0];
  vectors::setCount(v, last + 1);
  Ops::store(v, last, x);
}

// Index = bound + 1 is not allowed: Append serves that.
template <typename Ops>
void insert(QxArray* a, int32_t i, typename Ops::In x) {
  if (!a || !checkIndex(i, a->bounds[0])) return;
  vectors::Vector* v = a->top;
  prepare<Ops>(v);
  a->bounds[0]++;
  if (i >= v->count) vectors::setCount(v, i + 1);
  vectors::insertAt(v, i);
  Ops::store(v, i, x);
}

void remove(QxArray* a, int32_t i, Kind kind) {
  if (!a || !checkIndex(i, a->bounds[0])) return;
  vectors::Vector* v = a->top;
  if (i < v->count) {
    releaseElement(v, i, kind);
    vectors::removeAt(v, i);
  }
  a->bounds[0]--;
}

// NaN sorts after every number, so the order stays a strict weak ordering.
template <typename T>
bool numberBefore(T x, T y) {
  if (std::isnan(y)) return !std::isnan(x);
  return x < y;
}

bool stringBefore(QxString* x, QxString* y) {
  return collation::compare((const uint8_t*)strings::text(x), strings::length(x), (const uint8_t*)strings::text(y),
                       strings::length(y), false) < 0;
}

// Stores every element up to the bound, then sorts them in place.
template <typename T, typename Ops, typename Before>
void sort(QxArray* a, Before before) {
  if (!a) return;
  vectors::Vector* v = a->top;
  prepare<Ops>(v);
  vectors::setCount(v, a->bounds[0] + 1);
  T* first = &vectors::ref<T>(v, 0);
  std::stable_sort(first, first + v->count, before);
}

}  // namespace

extern "C" {

void RuntimeIntArrayAppend(QxArray* a, int32_t v) { append<IntOps>(a, v); }
void RuntimeSingleArrayAppend(QxArray* a, double v) { append<SingleOps>(a, v); }
void RuntimeDoubleArrayAppend(QxArray* a, double v) { append<DoubleOps>(a, v); }
void RuntimeStringArrayAppend(QxArray* a, QxString* v) { append<StringOps>(a, v); }
void RuntimeObjectArrayAppend(QxArray* a, QxObject* v) { append<ObjectOps>(a, v); }

void RuntimeIntArrayInsert(QxArray* a, int32_t i, int32_t v) { insert<IntOps>(a, i, v); }
void RuntimeSingleArrayInsert(QxArray* a, int32_t i, double v) { insert<SingleOps>(a, i, v); }
void RuntimeDoubleArrayInsert(QxArray* a, int32_t i, double v) { insert<DoubleOps>(a, i, v); }
void RuntimeStringArrayInsert(QxArray* a, int32_t i, QxString* v) { insert<StringOps>(a, i, v); }
void RuntimeObjectArrayInsert(QxArray* a, int32_t i, QxObject* v) { insert<ObjectOps>(a, i, v); }

void RuntimeIntArrayRemove(QxArray* a, int32_t i) { remove(a, i, Kind::Plain); }
void RuntimeStringArrayRemove(QxArray* a, int32_t i) { remove(a, i, Kind::String); }
void RuntimeObjectArrayRemove(QxArray* a, int32_t i) { remove(a, i, Kind::Object); }

void RuntimeIntArraySort(QxArray* a) {
  sort<int32_t, IntOps>(a, [](int32_t x, int32_t y) { return x < y; });
}
void RuntimeSingleArraySort(QxArray* a) { sort<float, SingleOps>(a, numberBefore<float>); }
void RuntimeDoubleArraySort(QxArray* a) { sort<double, DoubleOps>(a, numberBefore<double>); }
void RuntimeStringArraySort(QxArray* a) { sort<QxString*, StringOps>(a, stringBefore); }

}  // extern "C"
