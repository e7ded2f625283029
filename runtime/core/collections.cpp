// Collections: adding, finding and removing entries, and the destructor
// that releases every key and value.
#include "core/collections.h"

#include "core/block_alloc.h"
#include "core/element_vector.h"
#include "core/library_raise.h"
#include "core/runtime_classes.h"

using namespace qx;
using coln::Entry;

namespace qx::coln {
namespace {

vec::Vector*& listOf(QxObject* c) { return obj::field<vec::Vector*>(c, kListField); }
Entry*& entryAt(vec::Vector* list, int32_t k) { return vec::ref<Entry*>(list, k); }

// Index of the entry at 1-based position p, or -1 after raising.
int32_t indexOf(QxObject* c, int32_t p) {
  vec::Vector* list = listOf(c);
  if (list && p >= 1 && p <= list->count) return p - 1;
  lib::raiseOutOfBounds();
  return -1;
}

int32_t findKey(QxObject* c, QxString* key) {
  vec::Vector* list = listOf(c);
  for (int32_t k = 0; list && k < list->count; k++)
    if (str::keywordEquals(entryAt(list, k)->key, key)) return k;
  return -1;
}

void freeEntry(Entry* e) {
  QxObject* value = e->value;
  RuntimeUnlockString(e->key);
  blk::release(e, sizeof(Entry));
  obj::release(value);
}

// Takes the entry out of the list first, so that a destructor run by the
// release never sees it.
void removeAt(QxObject* c, int32_t k) {
  vec::Vector* list = listOf(c);
  Entry* e = entryAt(list, k);
  vec::removeAt(list, k);
  freeEntry(e);
}

void destroyCollection(QxObject* c, QxClass*) {
  vec::Vector* list = listOf(c);
  listOf(c) = nullptr;
  if (!list) return;
  for (int32_t k = 0; k < list->count; k++) freeEntry(entryAt(list, k));
  vec::destroy(list);
}

}  // namespace
}  // namespace qx::coln

extern const QxClassBehaviour qxClass_Collection = {
    nullptr, qx::coln::destroyCollection, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

int32_t collectionCount(QxObject* c) {
  vec::Vector* list = coln::listOf(c);
  return list ? list->count : 0;
}

void collectionAdd(QxObject* c, QxObject* value, QxString* key) {
  vec::Vector*& list = coln::listOf(c);
  if (!list) list = vec::create();
  Entry* e = static_cast<Entry*>(blk::alloc(sizeof(Entry)));
  e->key = str::retain(key);
  obj::retain(value);
  e->value = value;
  vec::setCount(list, list->count + 1);
  coln::entryAt(list, list->count - 1) = e;
}

QxObject* collectionIdxItem(QxObject* c, int32_t position) {
  int32_t k = coln::indexOf(c, position);
  if (k < 0) return nullptr;
  QxObject* o = coln::entryAt(coln::listOf(c), k)->value;
  obj::retain(o);
  return o;
}

QxObject* collectionItem(QxObject* c, QxString* key) {
  int32_t k = coln::findKey(c, key);
  if (k < 0) return nullptr;
  QxObject* o = coln::entryAt(coln::listOf(c), k)->value;
  obj::retain(o);
  return o;
}

void collectionIdxRemove(QxObject* c, int32_t position) {
  int32_t k = coln::indexOf(c, position);
  if (k >= 0) coln::removeAt(c, k);
}

void collectionKeyRemove(QxObject* c, QxString* key) {
  int32_t k = coln::findKey(c, key);
  if (k >= 0) coln::removeAt(c, k);
}

}  // extern "C"
