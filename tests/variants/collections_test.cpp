// Collections: adding, positions, keys, removal and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/collections.h"
#include "core/variants.h"
#include "runtime_fixture.h"

namespace {

// Each test gets a fresh Collection from the built runtime classes; TearDown releases it before
// the base fixture runs its own checks.
class Collections : public qxtest::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    c_ = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Collection));
  }
  void TearDown() override {
    RuntimeUnlockObject(c_);
    RuntimeFixture::TearDown();
  }
  // Adds a new Integer Variant under the key; returns it (the caller's count
  // is released, the collection keeps its own).
  QxObject* add(int32_t value, const char* key) {
    // The returned pointer stays valid only through the collection's reference, since the caller's
    // reference is dropped just above; tests use it for identity.
    QxObject* v = intToVariant(value);
    QxString* k = qx::strings::fromCString(key);
    collectionAdd(c_, v, k);
    RuntimeUnlockString(k);
    RuntimeUnlockObject(v);
    return v;
  }
  // Positions start at 1; -999 stands for a nil item, which is also what an out-of-range position
  // returns after raising.
  int32_t valueAt(int32_t p) {
    QxObject* v = collectionIdxItem(c_, p);
    int32_t x = v ? variantToInt(v) : -999;
    RuntimeUnlockObject(v);
    return x;
  }
  int32_t valueOf(const char* key) {
    QxString* k = qx::strings::fromCString(key);
    QxObject* v = collectionItem(c_, k);
    RuntimeUnlockString(k);
    int32_t x = v ? variantToInt(v) : -999;
    RuntimeUnlockObject(v);
    return x;
  }
  void removeKey(const char* key) {
    QxString* k = qx::strings::fromCString(key);
    collectionKeyRemove(c_, k);
    RuntimeUnlockString(k);
  }
  QxObject* c_ = nullptr;
};

// On an empty collection both positional calls raise OutOfBoundsException, one each; a missing key
// gives nil and removing a missing key does nothing, neither raising.
TEST_F(Collections, PositionsBeforeTheFirstAddRaise) {
  EXPECT_EQ(collectionCount(c_), 0);
  EXPECT_EQ(collectionIdxItem(c_, 1), nullptr);
  collectionIdxRemove(c_, 1);
  EXPECT_EQ(raised(), (std::vector<std::string>(2, "OutOfBoundsException")));
  EXPECT_EQ(valueOf("a"), -999);
  removeKey("a");  // nothing, no raise
  EXPECT_EQ(raised().size(), 2u);
}

// Keys match regardless of case and may repeat: the first entry with a key answers lookups and is
// the one removed, after which the second "a" answers and positions close up (2 at 1, 3 at 2).
TEST_F(Collections, KeysAreKeywordEqualAndTheFirstWins) {
  add(1, "a");
  add(2, "a");
  add(3, "b");
  EXPECT_EQ(collectionCount(c_), 3);
  EXPECT_EQ(valueOf("A"), 1);
  removeKey("a");
  EXPECT_EQ(collectionCount(c_), 2);
  EXPECT_EQ(valueOf("a"), 2);
  EXPECT_EQ(valueAt(1), 2);
  EXPECT_EQ(valueAt(2), 3);
  EXPECT_EQ(valueOf("c"), -999);
}

// With two entries only 1 and 2 are valid: 0, 3 and -1 each raise once for the item and once for
// the removal, six in all, and change nothing.
TEST_F(Collections, PositionsOutOfRangeRaise) {
  add(10, "x");
  add(20, "y");
  for (int32_t p : {0, 3, -1}) {
    EXPECT_EQ(collectionIdxItem(c_, p), nullptr);
    collectionIdxRemove(c_, p);
  }
  EXPECT_EQ(raised().size(), 6u);
  EXPECT_EQ(collectionCount(c_), 2);
  collectionIdxRemove(c_, 1);
  EXPECT_EQ(valueAt(1), 20);
  collectionIdxRemove(c_, 1);
  EXPECT_EQ(collectionCount(c_), 0);
  EXPECT_EQ(collectionIdxItem(c_, 1), nullptr);
}

// Each add takes one reference to the value and one to the key, so two adds bring both counts from
// 1 to 3; removing one entry gives one back, and destroying the collection gives back the rest.
TEST_F(Collections, EntriesHoldAndReleaseTheirValuesAndKeys) {
  QxObject* v = intToVariant(5);
  QxString* k = qx::strings::fromCString("key");
  collectionAdd(c_, v, k);
  collectionAdd(c_, v, k);
  EXPECT_EQ(v->refs, 3u);
  EXPECT_EQ(k->refs, 3u);
  collectionIdxRemove(c_, 2);
  EXPECT_EQ(v->refs, 2u);
  EXPECT_EQ(k->refs, 2u);
  RuntimeUnlockObject(c_);  // the destructor releases the rest
  c_ = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Collection));
  EXPECT_EQ(v->refs, 1u);
  EXPECT_EQ(k->refs, 1u);
  // A nil value under a nil key is stored and counted; looking it up by the nil key yields that
  // nil value.
  collectionAdd(c_, nullptr, nullptr);  // nil value and empty key are allowed
  QxObject* none = collectionItem(c_, nullptr);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(collectionCount(c_), 1);
  RuntimeUnlockObject(v);
  RuntimeUnlockString(k);
}

}  // namespace
