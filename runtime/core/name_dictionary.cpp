// The name dictionary: 256 hash buckets of string-keyed nodes plus a list of
// the nodes in insertion order. Keys are matched by keyword equality, so the
// hash folds ASCII lower case onto upper case to keep equal keys together.
#include "core/name_dictionary.h"

#include <cstring>

#include "core/block_alloc.h"

namespace qx::dictionary {

namespace {

const uint8_t* keyBytes(const QxString* key) {
  return reinterpret_cast<const uint8_t*>(qx::strings::text(key));
}

// The QxString and C-string paths must hash the same bytes the same way, so a key inserted through
// one is found through the other.
uint32_t hashString(const QxString* key) { return hashKey(keyBytes(key), qx::strings::length(key)); }

uint32_t hashCString(const char* key) {
  return hashKey(reinterpret_cast<const uint8_t*>(key), static_cast<int32_t>(std::strlen(key)));
}

// The low 8 bits of the hash pick one of the 256 buckets.
Node** bucketOf(Dictionary* d, uint32_t hash) { return &d->buckets[hash & 0xFF]; }

Node* findNode(const Dictionary* d, const QxString* key, uint32_t hash) {
  // The stored full hash rejects most nodes before the costlier keyword comparison.
  for (Node* n = d->buckets[hash & 0xFF]; n; n = n->nextInBucket)
    if (n->hash == hash && qx::strings::keywordEquals(n->key, key)) return n;
  return nullptr;
}

Node* findNodeC(const Dictionary* d, const char* key, uint32_t hash) {
  for (Node* n = d->buckets[hash & 0xFF]; n; n = n->nextInBucket)
    if (n->hash == hash && qx::strings::keywordEqualsC(n->key, key)) return n;
  return nullptr;
}

// Adds a node that takes over the caller's reference to key.
void addNode(Dictionary* d, QxString* key, uint32_t hash, uint32_t value) {
  // Released in destroy with the same sizeof(Node).
  Node* n = static_cast<Node*>(qx::blocks::alloc(sizeof(Node)));
  Node** bucket = bucketOf(d, hash);
  n->nextInBucket = *bucket;
  n->nextInOrder = nullptr;
  n->hash = hash;
  n->key = key;
  n->value = value;
  *bucket = n;
  // With an empty insertion list, last is null and the node also becomes first.
  if (d->last)
    d->last->nextInOrder = n;
  else
    d->first = n;
  d->last = n;
}

}  // namespace

uint32_t hashKey(const uint8_t* bytes, int32_t n) {
  uint32_t h = 0;
  for (int32_t i = 0; i < n; i++) {
    // Bytes go through int8_t, so a byte of 0x80 or above sign-extends before the XOR.
    int32_t b = static_cast<int8_t>(bytes[i]);
    // Lower case folds to upper so keyword-equal keys hash alike: "ab" and "AB" both give 0x41,
    // then 0x41*4 ^ 0x42 = 0x146.
    if (b >= 'a' && b <= 'z') b -= 32;
    h = (h * 4) ^ static_cast<uint32_t>(b);
  }
  return h;
}

Dictionary* create() {
  Dictionary* d = static_cast<Dictionary*>(qx::blocks::alloc(sizeof(Dictionary)));
  // Zeroing leaves every bucket and both list ends null, which findNode and addNode rely on.
  std::memset(d, 0, sizeof(Dictionary));
  return d;
}

void destroy(Dictionary* d) {
  if (!d) return;
  // The insertion list holds each node once, so every key is unlocked exactly once.
  Node* n = d->first;
  while (n) {
    Node* next = n->nextInOrder;
    RuntimeUnlockString(n->key);
    qx::blocks::release(n, sizeof(Node));
    n = next;
  }
  qx::blocks::release(d, sizeof(Dictionary));
}

void insert(Dictionary* d, QxString* key, uint32_t value) {
  uint32_t hash = hashString(key);
  // A matching node keeps its own key and order place; only the value changes, and the caller's
  // key gains no reference.
  if (Node* n = findNode(d, key, hash)) {
    n->value = value;
    return;
  }
  // The retain gives the node its own reference, since the argument is only borrowed.
  addNode(d, qx::strings::retain(key), hash, value);
}

void insertC(Dictionary* d, const char* key, uint32_t value) {
  uint32_t hash = hashCString(key);
  if (Node* n = findNodeC(d, key, hash)) {
    n->value = value;
    return;
  }
  addNode(d, qx::strings::fromCString(key), hash, value);
}

uint32_t lookup(const Dictionary* d, const QxString* key) {
  Node* n = findNode(d, key, hashString(key));
  // A stored value of 0 cannot be told apart from a missing key.
  return n ? n->value : 0;
}

uint32_t lookupC(const Dictionary* d, const char* key) {
  Node* n = findNodeC(d, key, hashCString(key));
  return n ? n->value : 0;
}

}  // namespace qx::dictionary
