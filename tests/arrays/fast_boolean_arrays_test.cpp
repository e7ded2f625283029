// Fast Boolean arrays: bounds, reads and writes, Redim, Append, Insert, Remove.
#include "array_fixture.h"

using namespace qxtest;

namespace {

using FastBooleanArrays = RaiseLog;

// Reads every element from 0 to the bound, so an array of bound -1 gives an empty list.
std::vector<int> contents(QxFastBoolArray* a) {
  std::vector<int> v;
  for (int32_t i = 0; i <= RuntimeFastArrayUBound(a); i++) v.push_back(RuntimeFastReadBoolArray(a, i));
  return v;
}

TEST_F(FastBooleanArrays, BoundsAndChanges) {
  QxFastBoolArray* a = RuntimeCreateFastBooleanArray(2);
  EXPECT_EQ(RuntimeFastArrayUBound(a), 2);
  EXPECT_EQ(contents(a), (std::vector<int>{0, 0, 0}));
  // The write of 0x101 keeps only its low byte, 0x01.
  RuntimeFastWriteBoolArray(a, 2, 0x101);  // the low byte is stored
  EXPECT_EQ(RuntimeFastReadBoolArray(a, 2), 1);
  for (int32_t bad : {3, -1}) {
    RuntimeFastWriteBoolArray(a, bad, 1);
    EXPECT_EQ(RuntimeFastReadBoolArray(a, bad), 0);
    // A bad index raises twice here, once for the write and once for the read.
    EXPECT_EQ(takeRaised().size(), 2u) << bad;
  }
  RuntimeFastBooleanArrayAppend(a, 1);
  RuntimeFastBooleanArrayInsert(a, 0, 1);
  // The append gives 0,0,1,1, and inserting 1 at index 0 shifts everything right.
  EXPECT_EQ(contents(a), (std::vector<int>{1, 0, 0, 1, 1}));
  RuntimeFastBooleanArrayRemove(a, 3);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 0, 0, 1}));
  // Index 4 is the bound plus one, which Insert rejects.
  RuntimeFastBooleanArrayInsert(a, 4, 1);
  EXPECT_EQ(takeRaised().size(), 1u);
  RuntimeRedimFastBoolArray(a, 1);
  // Cutting to bound 1 then growing to 5 zero-fills the new elements, so only the first 1
  // survives.
  RuntimeRedimFastBoolArray(a, 5);
  EXPECT_EQ(contents(a), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  RuntimeRedimFastBoolArray(a, -1);
  EXPECT_EQ(RuntimeFastArrayUBound(a), -1);
  RuntimeFastBooleanArrayAppend(a, 1);
  EXPECT_EQ(contents(a), (std::vector<int>{1}));
  RuntimeDisposeFastBooleanArray(a);
}

}  // namespace
