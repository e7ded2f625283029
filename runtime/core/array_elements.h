// How each element type of the arrays is read, stored and zeroed: Integer
// and Single in 4 bytes (Single read back widened to Double), Double in 8,
// String and object elements as references holding one count each.
#pragma once
#include "core/arrays.h"

namespace qx::arrays {

static_assert(sizeof(void*) == 4, "element vectors hold pointers in 4-byte elements");

struct IntOps {
  using In = int32_t;
  using Out = int32_t;
  static constexpr bool kDoubles = false;
  static constexpr Kind kKind = Kind::Plain;
  static Out zero() { return 0; }
  static Out read(vectors::Vector* v, int32_t k) { return vectors::ref<int32_t>(v, k); }
  static void store(vectors::Vector* v, int32_t k, In x) { vectors::ref<int32_t>(v, k) = x; }
};

struct SingleOps {
  using In = double;
  using Out = double;
  static constexpr bool kDoubles = false;
  static constexpr Kind kKind = Kind::Plain;
  static Out zero() { return 0.0; }
  static Out read(vectors::Vector* v, int32_t k) { return vectors::ref<float>(v, k); }
  static void store(vectors::Vector* v, int32_t k, In x) { vectors::ref<float>(v, k) = (float)x; }
};

struct DoubleOps {
  using In = double;
  using Out = double;
  static constexpr bool kDoubles = true;
  static constexpr Kind kKind = Kind::Plain;
  static Out zero() { return 0.0; }
  static Out read(vectors::Vector* v, int32_t k) { return vectors::ref<double>(v, k); }
  static void store(vectors::Vector* v, int32_t k, In x) { vectors::ref<double>(v, k) = x; }
};

struct StringOps {
  using In = QxString*;
  using Out = QxString*;
  static constexpr bool kDoubles = false;
  static constexpr Kind kKind = Kind::String;
  static Out zero() { return nullptr; }
  static Out read(vectors::Vector* v, int32_t k) { return strings::retain(vectors::ref<QxString*>(v, k)); }
  static void store(vectors::Vector* v, int32_t k, In x) {
    QxString*& slot = vectors::ref<QxString*>(v, k);
    QxString* old = slot;
    slot = strings::retain(x);
    RuntimeUnlockString(old);
  }
};

struct ObjectOps {
  using In = QxObject*;
  using Out = QxObject*;
  static constexpr bool kDoubles = false;
  static constexpr Kind kKind = Kind::Object;
  static Out zero() { return nullptr; }
  static Out read(vectors::Vector* v, int32_t k) {
    QxObject* o = vectors::ref<QxObject*>(v, k);
    objects::retain(o);
    return o;
  }
  static void store(vectors::Vector* v, int32_t k, In x) {
    QxObject*& slot = vectors::ref<QxObject*>(v, k);
    QxObject* old = slot;
    objects::retain(x);
    slot = x;
    objects::release(old);
  }
};

// Readies a vector for the element type (Double needs 8-byte elements).
template <typename Ops>
inline void prepare(vectors::Vector* v) {
  if (Ops::kDoubles) vectors::useDoubles(v);
}

// Element k, or zero when it is not stored.
template <typename Ops>
inline typename Ops::Out readStored(vectors::Vector* v, int32_t k) {
  prepare<Ops>(v);
  return k < v->count ? Ops::read(v, k) : Ops::zero();
}

}  // namespace qx::arrays
