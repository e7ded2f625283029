// The name dictionary: a string-keyed hash table of 32-bit values (256
// buckets plus an insertion-order list, keys compared by keyword equality).
// It serves the entry-point resolver, the class registry and the per-window
// control dictionaries.
#pragma once
#include <cstdint>

#include "core/strings.h"

namespace qx::dictionary {

struct Node {
  Node* nextInBucket;
  Node* nextInOrder;
  uint32_t hash;
  QxString* key;  // the dictionary holds one reference
  uint32_t value;
};

struct Dictionary {
  Node* buckets[256];
  Node* first;  // insertion order
  Node* last;
};

uint32_t hashKey(const uint8_t* bytes, int32_t n);
Dictionary* create();
void destroy(Dictionary* d);  // releases every node and key
// An existing keyword-equal key gets the new value; otherwise a new node
// goes to the head of its bucket and the end of the insertion order.
void insert(Dictionary* d, QxString* key, uint32_t value);
void insertC(Dictionary* d, const char* key, uint32_t value);
// 0 when there is no such key.
uint32_t lookup(const Dictionary* d, const QxString* key);
uint32_t lookupC(const Dictionary* d, const char* key);

}  // namespace qx::dictionary
