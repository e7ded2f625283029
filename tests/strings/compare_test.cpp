// String comparison: the keyword comparison table and RuntimeStringCompare.
#include <gtest/gtest.h>

#include "core/strings.h"

namespace strings = qx::strings;

namespace {

// Builds two runtime strings from C text, compares them with RuntimeStringCompare and releases
// both before returning only the result, so each table case needs no cleanup of its own.
int cmp(const char* a, const char* b) {
  QxString* x = strings::fromCString(a);
  QxString* y = strings::fromCString(b);
  int r = RuntimeStringCompare(x, y);
  RuntimeUnlockString(x);
  RuntimeUnlockString(y);
  return r;
}

// Exactly 56 of the 256 byte values fold to a different byte: lower-case ASCII maps to upper case
// and some high bytes are remapped as well, and a mapping such as 0x87 to 0xE7 does not imply the
// reverse.
TEST(FoldTable, DiffersFromIdentityIn56Entries) {
  int differing = 0;
  for (int b = 0; b < 256; b++) differing += strings::kFoldTable[b] != b;
  EXPECT_EQ(differing, 56);
  EXPECT_EQ(strings::kFoldTable['a'], 'A');
  EXPECT_EQ(strings::kFoldTable['z'], 'Z');
  EXPECT_EQ(strings::kFoldTable['A'], 'A');
  EXPECT_EQ(strings::kFoldTable[0x87], 0xE7);
  EXPECT_EQ(strings::kFoldTable[0x9F], 0x86);
  EXPECT_EQ(strings::kFoldTable[0xF5], 0x49);
  EXPECT_EQ(strings::kFoldTable[0xE7], 0xE7);  // not symmetric
}

// The keyword forms ignore case while exactCompareC does not; a proper prefix sorts before the
// longer text, and a null string equals the empty C string.
TEST(KeywordComparison, IgnoresAsciiCaseOnly) {
  QxString* s = strings::fromCString("EditField");
  EXPECT_TRUE(strings::keywordEqualsC(s, "editfield"));
  EXPECT_TRUE(strings::keywordEqualsC(s, "EDITFIELD"));
  EXPECT_FALSE(strings::keywordEqualsC(s, "EditFields"));
  EXPECT_LT(strings::keywordCompareC(s, "EditFieldz"), 0);
  EXPECT_GT(strings::keywordCompareC(s, "Edit"), 0);
  EXPECT_NE(strings::exactCompareC(s, "editfield"), 0);
  EXPECT_EQ(strings::exactCompareC(s, "EditField"), 0);
  QxString* prefix = strings::fromCString("Edit");
  QxString* lower = strings::fromCString("EDITFIELD");
  EXPECT_LT(strings::keywordCompare(prefix, s), 0);  // a proper prefix is smaller
  EXPECT_TRUE(strings::keywordEquals(lower, s));
  EXPECT_FALSE(strings::keywordEquals(prefix, s));
  EXPECT_TRUE(strings::keywordEqualsC(nullptr, ""));
  for (QxString* x : {s, prefix, lower}) RuntimeUnlockString(x);
}

// The QxString forms compare all four bytes, so the last pair decides after folding and a sorts
// first; the C-string form stops at the zero byte, leaving only the first two bytes to compare,
// which are equal after folding.
TEST(KeywordComparison, FullLengthComparisonSeesPastZeroBytes) {
  QxString* a = strings::make("ab\0c", 4);
  QxString* b = strings::make("AB\0D", 4);
  EXPECT_LT(strings::keywordCompare(a, b), 0);
  EXPECT_EQ(strings::keywordCompareC(a, "AB"), 0);  // the zero-terminated view stops at the 0
  RuntimeUnlockString(a);
  RuntimeUnlockString(b);
}

// RuntimeStringCompare returns -1, 0 or 1. Case is ignored for accented bytes too and the empty
// string sorts first; accents only break ties, so a plain letter sorts before its accented form,
// which still sorts before the next letter.
TEST(RuntimeStringCompare, CaseInsensitiveDictionaryOrder) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  } cases[] = {
      {"apple", "APPLE", 0}, {"a", "b", -1},       {"", "a", -1},          {"a", "", 1},
      {"", "", 0},           {"abc", "abd", -1},   {"B", "a", 1},          {"abc", "ab", 1},
      {"Zebra", "apple", 1}, {"9", "a", -1},       {"\xC9t\xE9", "\xE9T\xC9", 0},  // case of accented letters
      {"e", "\xE9", -1},     {"\xE9", "f", -1},    {"\xE9z", "ea", 1},     // accents are secondary
  };
  for (const Case& c : cases) EXPECT_EQ(cmp(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

}  // namespace
