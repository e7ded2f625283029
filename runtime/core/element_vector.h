// Element vectors, the building block of arrays: a growable run of 4- or
// 8-byte elements whose stored count may stay below the dimension's bound
// (elements never written are not stored and read as zero).
#pragma once
#include <cstdint>

namespace qx::vectors {

struct Vector {
  uint8_t* data;      // storage from the general heap
  int32_t count;      // elements stored
  int32_t capacity;   // elements the storage holds
  int32_t elemSize;   // 4, or 8 for Double elements
};

Vector* create();
// Frees the storage and the vector (not what the elements refer to).
void destroy(Vector* v);

// Makes the vector hold 8-byte elements (Double). A vector that holds 4-byte
// elements has them widened to 8 bytes first.
void useDoubles(Vector* v);

// Sets the stored count: new elements are zero; elements beyond n are
// dropped without release (the caller releases them first).
void setCount(Vector* v, int32_t n);
// Inserts a zero element at k (0 <= k <= count), moving the rest up.
void insertAt(Vector* v, int32_t k);
// Removes element k (0 <= k < count), moving the rest down.
void removeAt(Vector* v, int32_t k);

inline void* at(Vector* v, int32_t k) { return v->data + (int64_t)k * v->elemSize; }
template <typename T>
inline T& ref(Vector* v, int32_t k) {
  return *static_cast<T*>(at(v, k));
}

}  // namespace qx::vectors
