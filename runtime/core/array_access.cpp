// Arrays: creation, bounds, Redim, disposal and element access, directly
// (one dimension) and through the access cursor (several dimensions).
#include <cstdlib>

#include "core/array_elements.h"
#include "core/block_alloc.h"
#include "core/library_raise.h"

namespace qx::arrays {

// A bound of -1 (an empty dimension) rejects every index, including 0.
bool checkIndex(int32_t i, int32_t bound) {
  if (i >= 0 && i <= bound) return true;
  library::raiseOutOfBounds();
  return false;
}

// Non-plain slots are nulled after release so that a later free or store cannot release the same
// reference twice.
void releaseElement(vectors::Vector* v, int32_t k, Kind kind) {
  if (kind == Kind::String) RuntimeUnlockString(vectors::ref<QxString*>(v, k));
  if (kind == Kind::Object) objects::release(vectors::ref<QxObject*>(v, k));
  if (kind != Kind::Plain) vectors::ref<void*>(v, k) = nullptr;
}

namespace {

// Frees a vector of dimension `depth` with everything below it.
void freeTree(vectors::Vector* v, int depth, int dims, Kind kind) {
  // Sub-vectors of rows that were never written are null and are skipped here.
  if (!v) return;
  // Depth counts from 0; only the vectors of dimension dims - 1 hold elements, and the others hold
  // sub-vectors.
  bool last = depth >= dims - 1;
  for (int32_t k = 0; k < v->count; k++) {
    if (last) releaseElement(v, k, kind);
    else freeTree(vectors::ref<vectors::Vector*>(v, k), depth + 1, dims, kind);
  }
  vectors::destroy(v);
}

// Cuts every vector of dimension `level` to bound + 1 elements.
void cutLevel(vectors::Vector* v, int depth, int level, int32_t bound, int dims, Kind kind) {
  if (!v) return;
  if (depth < level) {
    for (int32_t k = 0; k < v->count; k++)
      cutLevel(vectors::ref<vectors::Vector*>(v, k), depth + 1, level, bound, dims, kind);
    return;
  }
  int32_t keep = bound < 0 ? 0 : bound + 1;
  if (v->count <= keep) return;
  bool last = depth >= dims - 1;
  for (int32_t k = keep; k < v->count; k++) {
    if (last) releaseElement(v, k, kind);
    else freeTree(vectors::ref<vectors::Vector*>(v, k), depth + 1, dims, kind);
  }
  vectors::setCount(v, keep);
}

void redim(QxArray* a, int32_t level, int32_t bound, Kind kind) {
  // An out-of-range level or a null array is ignored without raising.
  if (!a || level < 0 || level >= a->dims) return;
  a->bounds[level] = bound;
  cutLevel(a->top, 0, level, bound, a->dims, kind);
}

void dispose(QxArray* a, Kind kind) {
  if (!a) return;
  freeTree(a->top, 0, a->dims, kind);
  // The record itself came from calloc in RuntimeCreateArray, so it goes back with free.
  free(a);
}

template <typename Ops>
typename Ops::Out directRead(QxArray* a, int32_t i, bool checkDims) {
  if (!a) return Ops::zero();
  // The Integer variants pass checkDims false and so accept arrays of any dimension count.
  if (checkDims && a->dims != 1) {
    library::raiseOutOfBounds();
    return Ops::zero();
  }
  if (!checkIndex(i, a->bounds[0])) return Ops::zero();
  return readStored<Ops>(a->top, i);
}

// A write beyond the stored count grows the vector by up to 16 elements.
template <typename Ops>
void directWrite(QxArray* a, int32_t i, typename Ops::In x, bool checkDims) {
  if (!a) return;
  if (checkDims && a->dims != 1) return library::raiseOutOfBounds();
  if (!checkIndex(i, a->bounds[0])) return;
  vectors::Vector* v = a->top;
  prepare<Ops>(v);
  if (i >= v->count) {
    // The int64 values keep i + 16 from overflowing. For example, with bound 99 and count 0, a
    // write at 5 stores 21 elements, and a write at 95 is capped to 100.
    int64_t n = (int64_t)i + 16, cap = (int64_t)a->bounds[0] + 1;
    vectors::setCount(v, (int32_t)(n < cap ? n : cap));
  }
  Ops::store(v, i, x);
}

// Steps from a vector into the sub-vector at index i: for a read, null when
// it is not stored; for a write, grown and created as needed.
vectors::Vector* step(vectors::Vector* v, int32_t i, bool write) {
  if (!write) return i < v->count ? vectors::ref<vectors::Vector*>(v, i) : nullptr;
  // Unlike the direct write, growth here is exactly to i + 1.
  if (i >= v->count) vectors::setCount(v, i + 1);
  vectors::Vector*& sub = vectors::ref<vectors::Vector*>(v, i);
  if (!sub) sub = vectors::create();
  return sub;
}

// True when the cursor's dimension exists and i lies within its bound.
bool checkCursorIndex(QxArray* a, int32_t i) {
  if (a->cursorLevel >= a->dims) {
    library::raiseOutOfBounds();
    return false;
  }
  return checkIndex(i, a->bounds[a->cursorLevel]);
}

// Every index of an access is checked against its dimension's bound, also
// below a row that was never stored (the cursor is then null and reads give
// zero); after the first invalid index the access does nothing more.
void startAccess(QxArray* a, int32_t i, bool write) {
  if (!a) return;
  // The level is 1 because the first index has already been used here.
  a->cursorLevel = 1;
  a->cursor = nullptr;
  a->cursorFailed = !checkIndex(i, a->bounds[0]);
  if (!a->cursorFailed) a->cursor = step(a->top, i, write);
}

void addIndex(QxArray* a, int32_t i, bool write) {
  if (!a) return;
  if (!a->cursorFailed) {
    a->cursorFailed = !checkCursorIndex(a, i);
    // Below a row that was never stored the cursor stays null, but the index is still checked.
    a->cursor = a->cursorFailed || !a->cursor ? nullptr : step(a->cursor, i, write);
  }
  // The level advances even after a failure, so every index of the access is still counted against
  // its dimension.
  a->cursorLevel++;
}

template <typename Ops>
typename Ops::Out cursorRead(QxArray* a, int32_t i) {
  if (!a || a->cursorFailed || !checkCursorIndex(a, i) || !a->cursor) return Ops::zero();
  return readStored<Ops>(a->cursor, i);
}

template <typename Ops>
void cursorWrite(QxArray* a, int32_t i, typename Ops::In x) {
  if (!a || a->cursorFailed || !checkCursorIndex(a, i) || !a->cursor) return;
  vectors::Vector* v = a->cursor;
  prepare<Ops>(v);
  // The cursor is the last-dimension vector reached by the earlier indices, and it grows exactly
  // to i + 1.
  if (i >= v->count) vectors::setCount(v, i + 1);
  Ops::store(v, i, x);
}

}  // namespace
}  // namespace qx::arrays

using namespace qx::arrays;

extern "C" {

QxArray* RuntimeCreateArray() {
  QxArray* a = (QxArray*)calloc(1, sizeof(QxArray));
  // outOfMemory ends the process, so a null record is never used.
  if (!a) qx::blocks::outOfMemory(sizeof(QxArray));
  a->top = qx::vectors::create();
  // Every bound starts at -1 (empty); calloc has already made dims 0 and the cursor null.
  for (int32_t& b : a->bounds) b = -1;
  return a;
}

// The language's lower bound is 0, so the bound is high - low.
void RuntimeArrayCreateAddIndex(QxArray* a, int32_t low, int32_t high) {
  // Indexes beyond 20 dimensions are ignored. For example, low 0 and high 9 give bound 9, and the
  // int64 keeps the subtraction from overflowing.
  if (!a || a->dims >= kMaxArrayDimensions) return;
  a->bounds[a->dims++] = (int32_t)((int64_t)high - low);
}

// Gives only the first dimension's bound, and -1 for a null array.
int32_t RuntimeUBound(QxArray* a) { return a ? a->bounds[0] : -1; }

void RuntimeRedimIntArrayLevel(QxArray* a, int32_t level, int32_t bound) {
  redim(a, level, bound, Kind::Plain);
}
void RuntimeRedimStringArrayLevel(QxArray* a, int32_t level, int32_t bound) {
  redim(a, level, bound, Kind::String);
}
void RuntimeRedimObjectArrayLevel(QxArray* a, int32_t level, int32_t bound) {
  redim(a, level, bound, Kind::Object);
}

// Single and Double arrays hold plain values, so they have no dispose or Redim variants of their
// own.
void RuntimeDisposeIntArray(QxArray* a) { dispose(a, Kind::Plain); }
void RuntimeDisposeStringArray(QxArray* a) { dispose(a, Kind::String); }
void RuntimeDisposeObjectArray(QxArray* a) { dispose(a, Kind::Object); }

// Unlike the other types, the Integer read does not require a one-dimensional array.
int32_t RuntimeDirectReadIntArray(QxArray* a, int32_t i) { return directRead<IntOps>(a, i, false); }
double RuntimeDirectReadSingleArray(QxArray* a, int32_t i) { return directRead<SingleOps>(a, i, true); }
double RuntimeDirectReadDoubleArray(QxArray* a, int32_t i) { return directRead<DoubleOps>(a, i, true); }
QxString* RuntimeDirectReadStringArray(QxArray* a, int32_t i) { return directRead<StringOps>(a, i, true); }
QxObject* RuntimeDirectReadObjectArray(QxArray* a, int32_t i) { return directRead<ObjectOps>(a, i, true); }

void RuntimeDirectWriteIntArray(QxArray* a, int32_t i, int32_t v) { directWrite<IntOps>(a, i, v, false); }
void RuntimeDirectWriteSingleArray(QxArray* a, int32_t i, double v) { directWrite<SingleOps>(a, i, v, true); }
void RuntimeDirectWriteDoubleArray(QxArray* a, int32_t i, double v) { directWrite<DoubleOps>(a, i, v, true); }
void RuntimeDirectWriteStringArray(QxArray* a, int32_t i, QxString* v) { directWrite<StringOps>(a, i, v, true); }
void RuntimeDirectWriteObjectArray(QxArray* a, int32_t i, QxObject* v) { directWrite<ObjectOps>(a, i, v, true); }

// A multi-dimensional access is Start with the first index, one Add for each middle index, then a
// Read or Write with the last index.
void RuntimeArrayStartReadAccess(QxArray* a, int32_t i) { startAccess(a, i, false); }
void RuntimeArrayAddReadIndex(QxArray* a, int32_t i) { addIndex(a, i, false); }
void RuntimeArrayStartWriteAccess(QxArray* a, int32_t i) { startAccess(a, i, true); }
void RuntimeArrayAddWriteIndex(QxArray* a, int32_t i) { addIndex(a, i, true); }

int32_t RuntimeReadIntArray(QxArray* a, int32_t i) { return cursorRead<IntOps>(a, i); }
double RuntimeReadSingleArray(QxArray* a, int32_t i) { return cursorRead<SingleOps>(a, i); }
double RuntimeReadDoubleArray(QxArray* a, int32_t i) { return cursorRead<DoubleOps>(a, i); }
QxString* RuntimeReadStringArray(QxArray* a, int32_t i) { return cursorRead<StringOps>(a, i); }
QxObject* RuntimeReadObjectArray(QxArray* a, int32_t i) { return cursorRead<ObjectOps>(a, i); }

void RuntimeWriteIntArray(QxArray* a, int32_t i, int32_t v) { cursorWrite<IntOps>(a, i, v); }
void RuntimeWriteSingleArray(QxArray* a, int32_t i, double v) { cursorWrite<SingleOps>(a, i, v); }
void RuntimeWriteDoubleArray(QxArray* a, int32_t i, double v) { cursorWrite<DoubleOps>(a, i, v); }
void RuntimeWriteStringArray(QxArray* a, int32_t i, QxString* v) { cursorWrite<StringOps>(a, i, v); }
void RuntimeWriteObjectArray(QxArray* a, int32_t i, QxObject* v) { cursorWrite<ObjectOps>(a, i, v); }

}  // extern "C"
