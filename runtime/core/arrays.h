// Run-time arrays of Integer, Single, Double, String and object elements
// with up to 20 dimensions, and the compact one-dimensional Boolean arrays.
// Arrays are plain records owned by compiled code (no reference count);
// String and object elements hold one reference each. Index errors raise
// OutOfBoundsException.
#pragma once
#include <cstdint>

#include "core/element_vector.h"
#include "core/objects.h"
#include "core/strings.h"

constexpr int kMaxArrayDimensions = 20;

struct QxArray {
  qx::vectors::Vector* top;  // first dimension
  int32_t dims;
  int32_t bounds[kMaxArrayDimensions];  // upper bound of each dimension
  int32_t cursorLevel;                  // dimension the cursor is at
  qx::vectors::Vector* cursor;              // current sub-vector, or null
  bool cursorFailed;                    // an index of this access was out of bounds
};

// One resizable block: the element count, then one byte per element.
struct QxFastBoolArray {
  uint8_t* block;  // int32 count followed by the bytes
  int32_t size;    // bytes of the block
};

extern "C" {
QxArray* RuntimeCreateArray();
void RuntimeArrayCreateAddIndex(QxArray* a, int32_t low, int32_t high);
int32_t RuntimeUBound(QxArray* a);
void RuntimeRedimIntArrayLevel(QxArray* a, int32_t level, int32_t bound);
void RuntimeRedimStringArrayLevel(QxArray* a, int32_t level, int32_t bound);
void RuntimeRedimObjectArrayLevel(QxArray* a, int32_t level, int32_t bound);
void RuntimeDisposeIntArray(QxArray* a);
void RuntimeDisposeStringArray(QxArray* a);
void RuntimeDisposeObjectArray(QxArray* a);

int32_t RuntimeDirectReadIntArray(QxArray* a, int32_t i);
double RuntimeDirectReadSingleArray(QxArray* a, int32_t i);
double RuntimeDirectReadDoubleArray(QxArray* a, int32_t i);
QxString* RuntimeDirectReadStringArray(QxArray* a, int32_t i);
QxObject* RuntimeDirectReadObjectArray(QxArray* a, int32_t i);
void RuntimeDirectWriteIntArray(QxArray* a, int32_t i, int32_t v);
void RuntimeDirectWriteSingleArray(QxArray* a, int32_t i, double v);
void RuntimeDirectWriteDoubleArray(QxArray* a, int32_t i, double v);
void RuntimeDirectWriteStringArray(QxArray* a, int32_t i, QxString* v);
void RuntimeDirectWriteObjectArray(QxArray* a, int32_t i, QxObject* v);

void RuntimeArrayStartReadAccess(QxArray* a, int32_t i);
void RuntimeArrayAddReadIndex(QxArray* a, int32_t i);
int32_t RuntimeReadIntArray(QxArray* a, int32_t i);
double RuntimeReadSingleArray(QxArray* a, int32_t i);
double RuntimeReadDoubleArray(QxArray* a, int32_t i);
QxString* RuntimeReadStringArray(QxArray* a, int32_t i);
QxObject* RuntimeReadObjectArray(QxArray* a, int32_t i);
void RuntimeArrayStartWriteAccess(QxArray* a, int32_t i);
void RuntimeArrayAddWriteIndex(QxArray* a, int32_t i);
void RuntimeWriteIntArray(QxArray* a, int32_t i, int32_t v);
void RuntimeWriteSingleArray(QxArray* a, int32_t i, double v);
void RuntimeWriteDoubleArray(QxArray* a, int32_t i, double v);
void RuntimeWriteStringArray(QxArray* a, int32_t i, QxString* v);
void RuntimeWriteObjectArray(QxArray* a, int32_t i, QxObject* v);

void RuntimeIntArrayAppend(QxArray* a, int32_t v);
void RuntimeSingleArrayAppend(QxArray* a, double v);
void RuntimeDoubleArrayAppend(QxArray* a, double v);
void RuntimeStringArrayAppend(QxArray* a, QxString* v);
void RuntimeObjectArrayAppend(QxArray* a, QxObject* v);
void RuntimeIntArrayInsert(QxArray* a, int32_t i, int32_t v);
void RuntimeSingleArrayInsert(QxArray* a, int32_t i, double v);
void RuntimeDoubleArrayInsert(QxArray* a, int32_t i, double v);
void RuntimeStringArrayInsert(QxArray* a, int32_t i, QxString* v);
void RuntimeObjectArrayInsert(QxArray* a, int32_t i, QxObject* v);
void RuntimeIntArrayRemove(QxArray* a, int32_t i);
void RuntimeStringArrayRemove(QxArray* a, int32_t i);
void RuntimeObjectArrayRemove(QxArray* a, int32_t i);
void RuntimeIntArraySort(QxArray* a);
void RuntimeSingleArraySort(QxArray* a);
void RuntimeDoubleArraySort(QxArray* a);
void RuntimeStringArraySort(QxArray* a);

QxFastBoolArray* RuntimeCreateFastBooleanArray(int32_t bound);
int32_t RuntimeFastArrayUBound(QxFastBoolArray* a);
void RuntimeDisposeFastBooleanArray(QxFastBoolArray* a);
void RuntimeRedimFastBoolArray(QxFastBoolArray* a, int32_t bound);
int32_t RuntimeFastReadBoolArray(QxFastBoolArray* a, int32_t i);
void RuntimeFastWriteBoolArray(QxFastBoolArray* a, int32_t i, int32_t v);
void RuntimeFastBooleanArrayAppend(QxFastBoolArray* a, int32_t v);
void RuntimeFastBooleanArrayInsert(QxFastBoolArray* a, int32_t i, int32_t v);
void RuntimeFastBooleanArrayRemove(QxFastBoolArray* a, int32_t i);
}

namespace qx::arrays {

// What the elements of the last dimension hold, for release.
enum class Kind { Plain, String, Object };

// True when 0 <= i <= bound; otherwise raises OutOfBoundsException.
bool checkIndex(int32_t i, int32_t bound);
// Releases what element k of a last-dimension vector holds.
void releaseElement(vectors::Vector* v, int32_t k, Kind kind);

}  // namespace qx::arrays
