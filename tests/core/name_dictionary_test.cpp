// The name dictionary: its hash, bucket placement, keyword-equal keys,
// insertion order and the references it holds on its keys.
#include "core/name_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hashes a std::string by passing its raw bytes and length to hashKey, so the tests can work out
// collisions and bucket placement before inserting.
uint32_t hashOf(const std::string& s) {
  return qx::dictionary::hashKey(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int32_t>(s.size()));
}

// Follows the insertion-order chain from first through nextInOrder, which is separate from the
// bucket chains, and copies each key's text into a std::string.
std::vector<std::string> keysInOrder(const qx::dictionary::Dictionary* d) {
  std::vector<std::string> keys;
  for (const qx::dictionary::Node* n = d->first; n; n = n->nextInOrder) keys.push_back(qx::strings::text(n->key));
  return keys;
}

// Every test starts with a fresh, empty dictionary. The destructor destroys whatever d points to
// at the end, so a test that destroys d itself must create a new one.
struct DictionaryTest : ::testing::Test {
  qx::dictionary::Dictionary* d = qx::dictionary::create();
  ~DictionaryTest() override { qx::dictionary::destroy(d); }
};

// The cases pin down the hash: h = (h << 2) ^ byte, with 'a'..'z' folded onto 'A'..'Z' and bytes
// taken as signed. For example, "ab" gives 65 * 4 = 260, and 260 ^ 66 = 0x146 = 326.
TEST(NameDictionaryHash, FoldsLowerCaseAndSignExtendsHighBytes) {
  struct Case {
    std::string key;
    uint32_t hash;
  } cases[] = {
      {"", 0},
      {"A", 65},
      {"a", 65},                      // 'a'..'z' fold onto 'A'..'Z'
      {"ab", (65u * 4) ^ 66u},        // 0x146
      {"aB", (65u * 4) ^ 66u},
      {"{", 123},                     // just past 'z': not folded
      {"`", 96},                      // just before 'a': not folded
      {"\x80", 0xFFFFFF80u},          // high bytes are signed
      {"\xE9" "a", (0xFFFFFFE9u * 4) ^ 65u},
      {"abcdefghijklmnopq", 0},       // filled below: wraps around 32 bits
  };
  // Works out the expected hash of the 17-character key with the same shift-and-xor over its
  // upper-case spelling. After 16 shifts of 2 bits the first characters have moved past bit 31, so
  // the expected value depends on uint32_t wraparound.
  uint32_t h = 0;
  for (char c : std::string("ABCDEFGHIJKLMNOPQ")) h = (h << 2) ^ static_cast<uint32_t>(c);
  // Index 9 is the placeholder entry whose hash was left at 0 in the table.
  cases[9].hash = h;
  for (const Case& c : cases) EXPECT_EQ(hashOf(c.key), c.hash) << '"' << c.key << '"';
}

// A missing key reads as 0, so the tests store only values from 1 up to keep "found" apart from
// "absent".
TEST_F(DictionaryTest, EmptyDictionaryFindsNothing) {
  EXPECT_EQ(qx::dictionary::lookupC(d, "RuntimeInit"), 0u);
  EXPECT_EQ(d->first, nullptr);
  EXPECT_EQ(d->last, nullptr);
  for (qx::dictionary::Node* b : d->buckets) EXPECT_EQ(b, nullptr);
}

// Keys are equal when they match in full, ignoring ASCII case. A key one character shorter or
// longer misses. lookup with a QxString follows the same rule as lookupC.
TEST_F(DictionaryTest, KeysMatchWithoutRegardToAsciiCase) {
  qx::dictionary::insertC(d, "RuntimeInit", 11);
  EXPECT_EQ(qx::dictionary::lookupC(d, "runtimeinit"), 11u);
  EXPECT_EQ(qx::dictionary::lookupC(d, "RUNTIMEINIT"), 11u);
  EXPECT_EQ(qx::dictionary::lookupC(d, "RuntimeIni"), 0u);
  EXPECT_EQ(qx::dictionary::lookupC(d, "RuntimeInitX"), 0u);
  QxString* k = qx::strings::fromCString("rUNTIMEiNIT");
  EXPECT_EQ(qx::dictionary::lookup(d, k), 11u);
  RuntimeUnlockString(k);
}

// The second insert finds the existing node and changes only its value. The node keeps the key it
// was first stored with.
TEST_F(DictionaryTest, ReinsertingAnEqualKeyReplacesTheValueInPlace) {
  qx::dictionary::insertC(d, "getSerialPortCount", 1);
  qx::dictionary::insertC(d, "Other", 2);
  qx::dictionary::insertC(d, "GETSERIALPORTCOUNT", 3);
  EXPECT_EQ(qx::dictionary::lookupC(d, "getSerialPortCount"), 3u);
  // No second node: the first spelling keeps its place in the order.
  EXPECT_EQ(keysInOrder(d), (std::vector<std::string>{"getSerialPortCount", "Other"}));
}

// The order chain follows insertion even though the keys land in different buckets. last is the
// node added most recently.
TEST_F(DictionaryTest, InsertionOrderIsKeptAcrossBuckets) {
  const char* names[] = {"zeta", "alpha", "Mid", "beta", "A"};
  for (uint32_t i = 0; i < 5; i++) qx::dictionary::insertC(d, names[i], i + 1);
  EXPECT_EQ(keysInOrder(d), (std::vector<std::string>{"zeta", "alpha", "Mid", "beta", "A"}));
  EXPECT_EQ(d->last->value, 5u);
  for (uint32_t i = 0; i < 5; i++) EXPECT_EQ(qx::dictionary::lookupC(d, names[i]), i + 1);
}

TEST_F(DictionaryTest, NewNodesGoToTheHeadOfTheirBucket) {
  // "A" hashes to 65 and "@A" to (64 * 4) ^ 65 = 321: same bucket 65.
  ASSERT_EQ(hashOf("@A") & 0xFF, 65u);
  // "A" goes in first, so a head of "@A" shows that new nodes are put in front of the existing
  // ones in their bucket.
  qx::dictionary::insertC(d, "A", 1);
  qx::dictionary::insertC(d, "@A", 2);
  const qx::dictionary::Node* head = d->buckets[65];
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(std::string(qx::strings::text(head->key)), "@A");
  // The node keeps the full 32-bit hash (321), not the bucket index of 65.
  EXPECT_EQ(head->hash, 321u);
  ASSERT_NE(head->nextInBucket, nullptr);
  EXPECT_EQ(std::string(qx::strings::text(head->nextInBucket->key)), "A");
  EXPECT_EQ(qx::dictionary::lookupC(d, "a"), 1u);
  EXPECT_EQ(qx::dictionary::lookupC(d, "@a"), 2u);
}

// Equal hashes put both keys in the same chain, so lookup has to compare the keys themselves to
// keep them apart as two nodes.
TEST_F(DictionaryTest, EqualHashesAloneDoNotMakeKeysEqual) {
  // "\x10\x01" hashes to (16 * 4) ^ 1 = 65, the hash of "A".
  ASSERT_EQ(hashOf("\x10\x01"), hashOf("A"));
  qx::dictionary::insertC(d, "A", 1);
  qx::dictionary::insertC(d, "\x10\x01", 2);
  EXPECT_EQ(qx::dictionary::lookupC(d, "A"), 1u);
  EXPECT_EQ(qx::dictionary::lookupC(d, "\x10\x01"), 2u);
  EXPECT_EQ(keysInOrder(d).size(), 2u);
}

// The string starts with one count. The first insert adds one. The second insert hits the existing
// node and adds none. Destroying the dictionary drops its count, so the count is back to 1.
TEST_F(DictionaryTest, HoldsOneReferenceOnEachStoredKey) {
  QxString* k = qx::strings::fromCString("PluginRegisterClass");
  ASSERT_EQ(k->refs, 1u);
  qx::dictionary::insert(d, k, 7);
  EXPECT_EQ(k->refs, 2u);
  qx::dictionary::insert(d, k, 8);  // same key again: no further reference
  EXPECT_EQ(k->refs, 2u);
  EXPECT_EQ(qx::dictionary::lookupC(d, "pluginregisterclass"), 8u);
  qx::dictionary::destroy(d);
  d = qx::dictionary::create();
  EXPECT_EQ(k->refs, 1u);
  RuntimeUnlockString(k);
}

// Multiples of 7919 make 3000 distinct keys, far more than the bucket indexes that hash & 0xFF
// allows, so every chain holds many nodes.
TEST_F(DictionaryTest, ManyKeysStayFindable) {
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; i++) keys.push_back("name" + std::to_string(i * 7919));
  for (size_t i = 0; i < keys.size(); i++) qx::dictionary::insertC(d, keys[i].c_str(), static_cast<uint32_t>(i + 1));
  // ASSERT stops at the first key that can't be found, instead of reporting thousands of failures.
  for (size_t i = 0; i < keys.size(); i++) ASSERT_EQ(qx::dictionary::lookupC(d, keys[i].c_str()), i + 1) << keys[i];
  EXPECT_EQ(keysInOrder(d), keys);
}

}  // namespace
