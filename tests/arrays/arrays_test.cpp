// Arrays: lazy storage, bounds, direct and cursor access, Redim, Append,
// Insert, Remove, Sort and disposal.
#include <cmath>
#include <cstdlib>

#include "array_fixture.h"

using namespace qxtest;

namespace {

// The list that takeRaised returns after exactly one out-of-bounds raise, so a single comparison
// checks both how many raises there were and their class.
const std::vector<std::string> kOneRaise = {"OutOfBoundsException"};

using Arrays = RaiseLog;

// A bound of 9 gives valid indexes 0 to 9. Each read inside them gives 0 and stores nothing. Each
// index outside raises once on read and once on write.
TEST_F(Arrays, NewArrayReadsZeroInsideItsBoundsAndRaisesOutside) {
  QxArray* a = makeArray({9});
  for (int32_t i = 0; i <= 9; i++) EXPECT_EQ(RuntimeDirectReadIntArray(a, i), 0);
  EXPECT_EQ(a->top->count, 0) << "reads store nothing";
  EXPECT_TRUE(takeRaised().empty());
  // The ends of the int32 range are included so the bound check is exercised at the extremes as
  // well as one step past each end.
  for (int32_t bad : {-1, 10, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(RuntimeDirectReadIntArray(a, bad), 0);
    EXPECT_EQ(takeRaised(), kOneRaise) << bad;
    RuntimeDirectWriteIntArray(a, bad, 5);
    EXPECT_EQ(takeRaised(), kOneRaise) << bad;
  }
  // The rejected writes stored nothing either.
  EXPECT_EQ(a->top->count, 0);
  RuntimeDisposeIntArray(a);
}

// The stored count runs sixteen past the highest index written, capped at bound plus one. Writing
// index 3 gives 3 + 16 = 19. Writing index 90 would give 106, which is capped at 99 + 1 = 100.
TEST_F(Arrays, DirectWritesGrowTheStoredCountSixteenAhead) {
  QxArray* a = makeArray({99});
  RuntimeDirectWriteIntArray(a, 3, 7);
  EXPECT_EQ(a->top->count, 19);
  RuntimeDirectWriteIntArray(a, 90, 8);
  EXPECT_EQ(a->top->count, 100);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 3), 7);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 90), 8);
  // Index 50 lies inside the stored count but was never written, so it reads as 0.
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 50), 0);
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, EachElementTypeKeepsItsValues) {
  QxArray* s = makeArray({4});
  RuntimeDirectWriteSingleArray(s, 1, 0.1);
  // A single array keeps a float, so 0.1 comes back as 0.1f widened to double, not as the double
  // 0.1.
  EXPECT_EQ(RuntimeDirectReadSingleArray(s, 1), (double)0.1f);  // stored as a single
  QxArray* d = makeArray({4});
  RuntimeDirectWriteDoubleArray(d, 4, 0.1);
  RuntimeDirectWriteDoubleArray(d, 0, -1e300);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 4), 0.1);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 0), -1e300);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 2), 0.0);
  // A nil array reads 0 without raising, unlike an index out of range.
  EXPECT_EQ(RuntimeDirectReadDoubleArray(nullptr, 0), 0.0);  // nil array: no raise
  EXPECT_TRUE(takeRaised().empty());
  RuntimeDisposeIntArray(s);
  RuntimeDisposeIntArray(d);
}

// The string starts with 1 reference, and each slot that holds it adds one, giving 3. A read
// returns an extra reference that the caller unlocks. Storing nil releases the slot's reference.
// Storing the string into a slot that already holds it leaves the count unchanged. Disposing
// releases every slot, back to 1.
TEST_F(Arrays, StringElementsHoldOneReference) {
  QxArray* a = makeArray({2});
  QxString* x = qx::strings::fromCString("x");
  RuntimeDirectWriteStringArray(a, 0, x);
  RuntimeDirectWriteStringArray(a, 1, x);
  EXPECT_EQ(x->refs, 3u);
  QxString* r = RuntimeDirectReadStringArray(a, 0);
  EXPECT_EQ(r, x);
  EXPECT_EQ(x->refs, 4u);
  RuntimeUnlockString(r);
  RuntimeDirectWriteStringArray(a, 1, nullptr);  // replacing releases
  EXPECT_EQ(x->refs, 2u);
  RuntimeDirectWriteStringArray(a, 0, x);  // the same string again
  EXPECT_EQ(x->refs, 2u);
  // Index 2 is inside the bound but was never written, so it reads as nil.
  EXPECT_EQ(RuntimeDirectReadStringArray(a, 2), nullptr);
  RuntimeDisposeStringArray(a);
  EXPECT_EQ(x->refs, 1u);
  RuntimeUnlockString(x);
}

// Direct access takes one index, so a two-dimensional array raises once for each read and each
// write. The read still returns nil.
TEST_F(Arrays, DirectAccessToAnArrayOfOtherDimensionsRaises) {
  QxArray* a = makeArray({3, 3});
  EXPECT_EQ(RuntimeDirectReadStringArray(a, 0), nullptr);
  EXPECT_EQ(takeRaised(), kOneRaise);
  RuntimeDirectWriteDoubleArray(a, 0, 1);
  EXPECT_EQ(takeRaised(), kOneRaise);
  RuntimeDisposeIntArray(a);
}

// The cursor takes the first index at Start, each middle index through AddIndex, and the last
// index in the final Read or Write call.
TEST_F(Arrays, CursorAccessReadsLazilyAndWritesThroughEveryLevel) {
  QxArray* a = makeArray({2, 3, 4});
  auto write = [&](int32_t i, int32_t j, int32_t k, int32_t v) {
    RuntimeArrayStartWriteAccess(a, i);
    RuntimeArrayAddWriteIndex(a, j);
    RuntimeWriteIntArray(a, k, v);
  };
  auto read = [&](int32_t i, int32_t j, int32_t k) {
    RuntimeArrayStartReadAccess(a, i);
    RuntimeArrayAddReadIndex(a, j);
    return RuntimeReadIntArray(a, k);
  };
  // A read at the far corner of an empty array leaves the top level with nothing stored.
  EXPECT_EQ(read(2, 3, 4), 0);
  EXPECT_EQ(a->top->count, 0) << "a read creates no sub-vectors";
  write(1, 2, 3, 42);
  write(2, 3, 4, 43);
  EXPECT_EQ(read(1, 2, 3), 42);
  EXPECT_EQ(read(2, 3, 4), 43);
  EXPECT_EQ(read(1, 2, 2), 0);
  EXPECT_EQ(read(0, 0, 0), 0);
  // Writing row 2 brought the top level's stored count to 3, which is its bound 2 plus one.
  EXPECT_EQ(a->top->count, 3);
  EXPECT_TRUE(takeRaised().empty());
  // Each level checks its own bound.
  const int32_t bad[][3] = {{3, 0, 0}, {0, 4, 0}, {0, 0, 5}, {-1, 0, 0}};
  // Each entry breaks exactly one level's bound. The write and the read each raise once, and the
  // check of (1,2,3) afterwards shows the rejected writes disturbed nothing.
  for (const auto& b : bad) {
    write(b[0], b[1], b[2], 9);
    EXPECT_EQ(takeRaised(), kOneRaise) << b[0] << "," << b[1] << "," << b[2];
    EXPECT_EQ(read(b[0], b[1], b[2]), 0);
    EXPECT_EQ(takeRaised(), kOneRaise) << "read " << b[0] << "," << b[1] << "," << b[2];
  }
  EXPECT_EQ(read(1, 2, 3), 42);
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, CursorChecksEveryLevelEvenWhereNothingIsStored) {
  // A row that was never written reads as zero, but an index beyond a later
  // dimension's bound is still an error.
  QxArray* a = makeArray({2, 3, 4});
  // In each case the first index is valid and its row was never written, yet a later index is out
  // of range, and that still raises once.
  const int32_t cases[][3] = {{1, 4, 0}, {1, 0, 5}, {2, -1, 0}, {0, 0, -1}};
  for (const auto& c : cases) {
    RuntimeArrayStartReadAccess(a, c[0]);
    RuntimeArrayAddReadIndex(a, c[1]);
    EXPECT_EQ(RuntimeReadIntArray(a, c[2]), 0);
    EXPECT_EQ(takeRaised(), kOneRaise) << c[0] << "," << c[1] << "," << c[2];
  }
  // Here every index sits exactly on its level's bound (1, 3, 4), which is valid and raises
  // nothing.
  RuntimeArrayStartReadAccess(a, 1);
  RuntimeArrayAddReadIndex(a, 3);
  EXPECT_EQ(RuntimeReadIntArray(a, 4), 0);
  EXPECT_TRUE(takeRaised().empty()) << "valid indexes of an unwritten row";
  EXPECT_EQ(a->top->count, 0) << "reads store nothing";
  RuntimeDisposeIntArray(a);
}

TEST_F(Arrays, CursorStringsAndDoublesInTwoDimensions) {
  // With two dimensions the cursor needs only Start and the final call, with no AddIndex between
  // them.
  QxArray* a = makeArray({1, 1});
  QxString* s = qx::strings::fromCString("deep");
  RuntimeArrayStartWriteAccess(a, 1);
  RuntimeWriteStringArray(a, 1, s);
  RuntimeArrayStartReadAccess(a, 1);
  EXPECT_EQ(text(RuntimeReadStringArray(a, 1)), "deep");
  RuntimeDisposeStringArray(a);
  // Disposing the array released its reference, and text released the one returned by the read, so
  // only the creator's reference is left.
  EXPECT_EQ(s->refs, 1u);
  RuntimeUnlockString(s);
  QxArray* d = makeArray({1, 1});
  RuntimeArrayStartWriteAccess(d, 0);
  RuntimeWriteDoubleArray(d, 1, 2.5);
  RuntimeArrayStartReadAccess(d, 0);
  EXPECT_EQ(RuntimeReadDoubleArray(d, 1), 2.5);
  RuntimeDisposeIntArray(d);
}

// Twenty-five creation indexes give 20 dimensions, because the extra ones are dropped. Access then
// takes 1 start index, 18 middle indexes and 1 final index, which makes 20.
TEST_F(Arrays, TwentyDimensionsAtMost) {
  QxArray* a = RuntimeCreateArray();
  for (int i = 0; i < 25; i++) RuntimeArrayCreateAddIndex(a, 0, 1);
  EXPECT_EQ(a->dims, 20);
  RuntimeArrayStartWriteAccess(a, 1);
  for (int i = 0; i < 18; i++) RuntimeArrayAddWriteIndex(a, 1);
  RuntimeWriteIntArray(a, 1, 77);
  RuntimeArrayStartReadAccess(a, 1);
  for (int i = 0; i < 18; i++) RuntimeArrayAddReadIndex(a, 1);
  EXPECT_EQ(RuntimeReadIntArray(a, 1), 77);
  EXPECT_TRUE(takeRaised().empty());
  RuntimeDisposeIntArray(a);
}

// Six writes of s to indexes 0 to 5 give 1 + 6 = 7 references. Cutting to bound 2 releases indexes
// 3 to 5, leaving 4. Growing back to 5 stores nothing new, so the count stays 3. Cutting to -1
// releases the remaining three.
TEST_F(Arrays, RedimReleasesWhatItCutsAndGrowsWithoutStoring) {
  QxArray* a = makeArray({5});
  QxString* s = qx::strings::fromCString("s");
  for (int32_t i = 0; i <= 5; i++) RuntimeDirectWriteStringArray(a, i, s);
  EXPECT_EQ(s->refs, 7u);
  RuntimeRedimStringArrayLevel(a, 0, 2);
  EXPECT_EQ(s->refs, 4u);
  EXPECT_EQ(RuntimeUBound(a), 2);
  RuntimeRedimStringArrayLevel(a, 0, 5);
  EXPECT_EQ(a->top->count, 3);
  EXPECT_EQ(RuntimeDirectReadStringArray(a, 4), nullptr);
  RuntimeRedimStringArrayLevel(a, 0, -1);
  EXPECT_EQ(s->refs, 1u);
  EXPECT_EQ(RuntimeUBound(a), -1);
  RuntimeDisposeStringArray(a);
  RuntimeUnlockString(s);
}

// Each of rows 0 to 2 holds s at indexes 5 and 1, giving 1 + 6 = 7 references. Cutting level 1 to
// bound 3 drops index 5 in every row, leaving 4. Cutting level 0 to bound 0 drops rows 1 and 2
// along with their index-1 references, leaving 2.
TEST_F(Arrays, RedimOfAnInnerLevelCutsEverySubVector) {
  QxArray* a = makeArray({2, 5});
  QxString* s = qx::strings::fromCString("s");
  for (int32_t i = 0; i <= 2; i++) {
    RuntimeArrayStartWriteAccess(a, i);
    RuntimeWriteStringArray(a, 5, s);
    RuntimeArrayStartWriteAccess(a, i);
    RuntimeWriteStringArray(a, 1, s);
  }
  EXPECT_EQ(s->refs, 7u);
  RuntimeRedimStringArrayLevel(a, 1, 3);
  EXPECT_EQ(s->refs, 4u);
  RuntimeArrayStartReadAccess(a, 2);
  EXPECT_EQ(RuntimeReadStringArray(a, 4), nullptr);
  RuntimeRedimStringArrayLevel(a, 0, 0);  // drops two sub-vectors
  EXPECT_EQ(s->refs, 2u);
  RuntimeDisposeStringArray(a);
  EXPECT_EQ(s->refs, 1u);
  RuntimeUnlockString(s);
}

// Appends take the array from bound -1 to 2. Inserting at 1 gives 10,15,20,30 with bound 3. Insert
// accepts indexes only up to the bound, so index 4 raises. Removing 0 then leaves 15,20,30, and
// Remove past the bound raises.
TEST_F(Arrays, AppendInsertRemove) {
  QxArray* a = makeArray({-1});
  for (int32_t v : {10, 20, 30}) RuntimeIntArrayAppend(a, v);
  EXPECT_EQ(RuntimeUBound(a), 2);
  RuntimeIntArrayInsert(a, 1, 15);
  RuntimeIntArrayInsert(a, 4, 99);
  EXPECT_EQ(takeRaised(), kOneRaise) << "insert at bound + 1";
  RuntimeIntArrayRemove(a, 0);
  std::vector<int32_t> got;
  for (int32_t i = 0; i <= RuntimeUBound(a); i++) got.push_back(RuntimeDirectReadIntArray(a, i));
  EXPECT_EQ(got, (std::vector<int32_t>{15, 20, 30}));
  RuntimeIntArrayRemove(a, 3);
  EXPECT_EQ(takeRaised(), kOneRaise);
  RuntimeDisposeIntArray(a);
}

// Nothing is stored before the insert. Inserting at 6 raises the bound to 10 and writes 5 at index
// 6. The shifted element 7 was never written, so it reads 0.
TEST_F(Arrays, InsertBeyondTheStoredCount) {
  QxArray* a = makeArray({9});
  RuntimeIntArrayInsert(a, 6, 5);
  EXPECT_EQ(RuntimeUBound(a), 10);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 6), 5);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 7), 0);
  EXPECT_LE(a->top->count, RuntimeUBound(a) + 1);
  RuntimeDisposeIntArray(a);
}

// Removing the only element releases its reference and leaves bound -1. Insert at 0 is then beyond
// that bound and raises, so Insert cannot append to an empty array.
TEST_F(Arrays, RemovingTheOnlyStringLeavesBoundMinusOne) {
  QxArray* a = makeArray({-1});
  QxString* s = qx::strings::fromCString("only");
  RuntimeStringArrayAppend(a, s);
  RuntimeStringArrayRemove(a, 0);
  EXPECT_EQ(RuntimeUBound(a), -1);
  EXPECT_EQ(s->refs, 1u);
  RuntimeStringArrayInsert(a, 0, s);
  EXPECT_EQ(takeRaised(), kOneRaise);
  RuntimeDisposeStringArray(a);
  RuntimeUnlockString(s);
}

TEST_F(Arrays, SortNumbersAscendingIncludingNeverWrittenElements) {
  // The loop fills indexes 0 to n-2 with values from -6 to 6 and leaves the last element
  // unwritten. The sort treats that element as 0 and stores all n elements, so the stored count
  // becomes n.
  for (int n : {5, 6, 40}) {
    QxArray* a = makeArray({n - 1});
    for (int32_t i = 0; i < n - 1; i++) RuntimeDirectWriteIntArray(a, i, (i * 7919) % 13 - 6);
    RuntimeIntArraySort(a);
    EXPECT_EQ(a->top->count, n);
    for (int32_t i = 1; i < n; i++)
      EXPECT_LE(RuntimeDirectReadIntArray(a, i - 1), RuntimeDirectReadIntArray(a, i)) << n;
    RuntimeDisposeIntArray(a);
  }
  QxArray* d = makeArray({-1});
  // After sorting, -infinity comes first and NaN last, with 3.5 just before it at index 3.
  for (double v : {3.5, (double)NAN, -1.0, 2.0, -(double)INFINITY}) RuntimeDoubleArrayAppend(d, v);
  RuntimeDoubleArraySort(d);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 0), -INFINITY);
  EXPECT_EQ(RuntimeDirectReadDoubleArray(d, 3), 3.5);
  EXPECT_TRUE(std::isnan(RuntimeDirectReadDoubleArray(d, 4)));
  RuntimeDisposeIntArray(d);
  QxArray* s = makeArray({-1});
  for (double v : {0.5, -0.25, 0.125}) RuntimeSingleArrayAppend(s, v);
  RuntimeSingleArraySort(s);
  EXPECT_EQ(RuntimeDirectReadSingleArray(s, 0), -0.25);
  EXPECT_EQ(RuntimeDirectReadSingleArray(s, 2), 0.5);
  RuntimeDisposeIntArray(s);
}

// The three temporaries are unlocked after being appended, so the array holds their only
// references. The sorted order puts "a" first, the lowercase "b"s next, and "B" last.
TEST_F(Arrays, SortStringsInLocaleOrderKeepingEqualOnesInPlace) {
  QxArray* a = makeArray({-1});
  QxString* b1 = qx::strings::fromCString("b");
  QxString* b2 = qx::strings::fromCString("b");
  for (const char* t : {"b", "a", "B"}) {
    QxString* s = qx::strings::fromCString(t);
    RuntimeStringArrayAppend(a, s);
    RuntimeUnlockString(s);
  }
  RuntimeStringArrayAppend(a, b1);
  RuntimeStringArrayAppend(a, b2);
  RuntimeStringArraySort(a);
  std::vector<std::string> got;
  for (int32_t i = 0; i <= RuntimeUBound(a); i++) got.push_back(text(RuntimeDirectReadStringArray(a, i)));
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "b", "b", "B"}));
  // Equal keys keep their order: the two appended records come after the first "b".
  QxString* third = RuntimeDirectReadStringArray(a, 2);
  QxString* fourth = RuntimeDirectReadStringArray(a, 3);
  EXPECT_EQ(third, b1);
  EXPECT_EQ(fourth, b2);
  RuntimeUnlockString(third);
  RuntimeUnlockString(fourth);
  RuntimeDisposeStringArray(a);
  EXPECT_EQ(b1->refs, 1u);
  RuntimeUnlockString(b1);
  RuntimeUnlockString(b2);
}

// A nil array gives UBound -1, and Dispose and Sort ignore it. Sorting an empty array raises
// nothing, but reading index 0 of bound -1 raises once.
TEST_F(Arrays, NilAndEmptyArraysAreHarmless) {
  EXPECT_EQ(RuntimeUBound(nullptr), -1);
  RuntimeDisposeStringArray(nullptr);
  RuntimeIntArraySort(nullptr);
  QxArray* a = makeArray({-1});
  RuntimeStringArraySort(a);
  EXPECT_EQ(RuntimeDirectReadIntArray(a, 0), 0);
  EXPECT_EQ(takeRaised(), kOneRaise);
  RuntimeDisposeIntArray(a);
}

}  // namespace

// Storage sizes that a 32-bit size cannot hold end the process as memory
// exhaustion does, instead of wrapping to a small block: a Double write at
// 2^29 once landed in element 0, and a Boolean array of bound 2^31 - 1 came
// out empty.
TEST(ArrayStorageDeathTest, SizesBeyondTheAddressSpaceEndTheProcess) {
  // Each case runs in a child process and must end with status 71 and "out of memory". Exiting
  // with 0, 2 or 3 means the case survived, and the expectation fails.
  struct Case {
    const char* what;
    void (*run)();
  } cases[] = {
      {"Double write at 2^29",
       [] {
         QxArray* a = makeArray({INT32_MAX});
         // Element 2^29 of 8-byte doubles lies 2^32 bytes in. Exit 2 reports that the write
         // reached element 0 instead.
         RuntimeDirectWriteDoubleArray(a, 0x20000000, 1.0);
         std::exit(RuntimeDirectReadDoubleArray(a, 0) == 1.0 ? 2 : 0);
       }},
      {"Boolean array of bound 2^31 - 1",
       [] {
         QxFastBoolArray* b = RuntimeCreateFastBooleanArray(INT32_MAX);
         // Exit 3 reports an array that survived with a wrong bound.
         std::exit(RuntimeFastArrayUBound(b) == INT32_MAX ? 0 : 3);
       }},
  };
  for (const Case& c : cases)
    EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(71), "out of memory") << c.what;
}
