// Collections: ordered lists of (key, object) entries, reached by 1-based
// position or by the first key that is keyword-equal; keys need not be
// unique. A position out of range raises OutOfBoundsException.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::collections {

struct Entry {
  QxString* key;     // one reference
  QxObject* value;   // one count
};

// The entry list (a growable array of entry pointers, null until the first
// add) after the object header's two unused words.
constexpr int32_t kListField = 24;

}  // namespace qx::collections

extern "C" {
int32_t collectionCount(QxObject* c);
void collectionAdd(QxObject* c, QxObject* value, QxString* key);
QxObject* collectionIdxItem(QxObject* c, int32_t position);
QxObject* collectionItem(QxObject* c, QxString* key);
void collectionIdxRemove(QxObject* c, int32_t position);
void collectionKeyRemove(QxObject* c, QxString* key);
}
