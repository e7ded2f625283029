// Collections: adding, finding and removing entries, and the destructor
// that releases every key and value.
#include "core/collections.h"

#include "core/block_alloc.h"
#include "core/element_vector.h"
#include "core/library_raise.h"
#include "core/runtime_classes.h"

using namespace qx;
using collections::Entry;

namespace qx::collections {
namespace {

// Gives a reference to the entry-list field, so callers can both read it and set it. It is null
// until the first add.
vectors::Vector*& listOf(QxObject* c) { return objects::field<vectors::Vector*>(c, kListField); }
Entry*& entryAt(vectors::Vector* list, int32_t k) { return vectors::ref<Entry*>(list, k); }

// Index of the entry at 1-based position p, or -1 after raising.
int32_t indexOf(QxObject* c, int32_t p) {
  vectors::Vector* list = listOf(c);
  // Maps a 1-based position to a 0-based index. For example, position 3 in a list of 3 gives index
  // 2. A collection that has never had an add has a null list, so every position raises.
  if (list && p >= 1 && p <= list->count) return p - 1;
  library::raiseOutOfBounds();
  return -1;
}

int32_t findKey(QxObject* c, QxString* key) {
  vectors::Vector* list = listOf(c);
  // A linear scan that returns the first keyword-equal key. When keys repeat, later duplicates are
  // never reached by key, only by position.
  for (int32_t k = 0; list && k < list->count; k++)
    if (strings::keywordEquals(entryAt(list, k)->key, key)) return k;
  return -1;
}

void freeEntry(Entry* e) {
  // The value is read before the entry block is released, because the block can no longer be used
  // afterwards. The value's count is dropped last.
  QxObject* value = e->value;
  RuntimeUnlockString(e->key);
  blocks::release(e, sizeof(Entry));
  objects::release(value);
}

// Takes the entry out of the list first, so that a destructor run by the
// release never sees it.
void removeAt(QxObject* c, int32_t k) {
  vectors::Vector* list = listOf(c);
  Entry* e = entryAt(list, k);
  vectors::removeAt(list, k);
  freeEntry(e);
}

void destroyCollection(QxObject* c, QxClass*) {
  vectors::Vector* list = listOf(c);
  // The field is cleared before any entry is freed, so code run by a value's release finds an
  // empty collection.
  listOf(c) = nullptr;
  if (!list) return;
  for (int32_t k = 0; k < list->count; k++) freeEntry(entryAt(list, k));
  vectors::destroy(list);
}

}  // namespace
}  // namespace qx::collections

// Only the destroy hook is set in this behaviour record.
extern const QxClassBehaviour qxClass_Collection = {
    nullptr, qx::collections::destroyCollection, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

int32_t collectionCount(QxObject* c) {
  vectors::Vector* list = collections::listOf(c);
  return list ? list->count : 0;
}

void collectionAdd(QxObject* c, QxObject* value, QxString* key) {
  vectors::Vector*& list = collections::listOf(c);
  // A null list is created on the first add.
  if (!list) list = vectors::create();
  Entry* e = static_cast<Entry*>(blocks::alloc(sizeof(Entry)));
  e->key = strings::retain(key);
  objects::retain(value);
  e->value = value;
  // Growing the count adds a zero element at the end, which the next line fills with the new
  // entry.
  vectors::setCount(list, list->count + 1);
  collections::entryAt(list, list->count - 1) = e;
}

QxObject* collectionIdxItem(QxObject* c, int32_t position) {
  int32_t k = collections::indexOf(c, position);
  if (k < 0) return nullptr;
  QxObject* o = collections::entryAt(collections::listOf(c), k)->value;
  // The returned object carries an extra count that belongs to the caller.
  objects::retain(o);
  return o;
}

QxObject* collectionItem(QxObject* c, QxString* key) {
  int32_t k = collections::findKey(c, key);
  if (k < 0) return nullptr;
  QxObject* o = collections::entryAt(collections::listOf(c), k)->value;
  objects::retain(o);
  return o;
}

void collectionIdxRemove(QxObject* c, int32_t position) {
  int32_t k = collections::indexOf(c, position);
  // A bad position has already raised in indexOf, so a negative index only skips the removal.
  if (k >= 0) collections::removeAt(c, k);
}

void collectionKeyRemove(QxObject* c, QxString* key) {
  int32_t k = collections::findKey(c, key);
  if (k >= 0) collections::removeAt(c, k);
}

}  // extern "C"
