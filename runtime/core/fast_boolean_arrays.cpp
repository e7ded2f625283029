// Fast Boolean arrays: one dimension, one byte per element in a single
// resizable block that starts with the element count.
#include <cstdlib>
#include <cstring>

#include "core/arrays.h"
#include "core/block_alloc.h"
#include "core/library_raise.h"

namespace qx::bool_arrays {
namespace {

constexpr int32_t kHeader = 4;  // the count

int32_t& count(QxFastBoolArray* a) { return *reinterpret_cast<int32_t*>(a->block); }
uint8_t* bytes(QxFastBoolArray* a) { return a->block + kHeader; }

// Resizes the block to hold n elements; new bytes are zero. A count the
// block's 32-bit size cannot express is memory that cannot be had.
void resize(QxFastBoolArray* a, int64_t n) {
  if (n < 0) n = 0;
  if (n > INT32_MAX - kHeader) qx::blocks::outOfMemory(uint64_t(n) + kHeader);
  int32_t size = kHeader + int32_t(n);
  uint8_t* block = (uint8_t*)realloc(a->block, size);
  if (!block) qx::blocks::outOfMemory(uint64_t(size));
  if (size > a->size) memset(block + a->size, 0, size - a->size);
  a->block = block;
  a->size = size;
  count(a) = n;
}

bool check(QxFastBoolArray* a, int32_t i) {
  if (i >= 0 && i < count(a)) return true;
  library::raiseOutOfBounds();
  return false;
}

}  // namespace
}  // namespace qx::bool_arrays

using namespace qx::bool_arrays;

extern "C" {

QxFastBoolArray* RuntimeCreateFastBooleanArray(int32_t bound) {
  QxFastBoolArray* a = (QxFastBoolArray*)calloc(1, sizeof(QxFastBoolArray));
  if (!a) qx::blocks::outOfMemory(sizeof(QxFastBoolArray));
  resize(a, bound < -1 ? 0 : int64_t(bound) + 1);
  return a;
}

int32_t RuntimeFastArrayUBound(QxFastBoolArray* a) { return a ? count(a) - 1 : -1; }

void RuntimeDisposeFastBooleanArray(QxFastBoolArray* a) {
  if (!a) return;
  free(a->block);
  free(a);
}

void RuntimeRedimFastBoolArray(QxFastBoolArray* a, int32_t bound) {
  if (a) resize(a, bound < -1 ? 0 : int64_t(bound) + 1);
}

int32_t RuntimeFastReadBoolArray(QxFastBoolArray* a, int32_t i) {
  return a && check(a, i) ? bytes(a)[i] : 0;
}

void RuntimeFastWriteBoolArray(QxFastBoolArray* a, int32_t i, int32_t v) {
  if (a && check(a, i)) bytes(a)[i] = uint8_t(v);
}

void RuntimeFastBooleanArrayAppend(QxFastBoolArray* a, int32_t v) {
  if (!a) return;
  int32_t n = count(a);
  resize(a, int64_t(n) + 1);
  bytes(a)[n] = uint8_t(v);
}

void RuntimeFastBooleanArrayInsert(QxFastBoolArray* a, int32_t i, int32_t v) {
  if (!a || !check(a, i)) return;
  int32_t n = count(a);
  resize(a, int64_t(n) + 1);
  memmove(bytes(a) + i + 1, bytes(a) + i, n - i);
  bytes(a)[i] = uint8_t(v);
}

void RuntimeFastBooleanArrayRemove(QxFastBoolArray* a, int32_t i) {
  if (!a || !check(a, i)) return;
  int32_t n = count(a);
  memmove(bytes(a) + i, bytes(a) + i + 1, n - i - 1);
  resize(a, n - 1);
}

}  // extern "C"
