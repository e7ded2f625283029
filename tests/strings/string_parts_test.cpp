// Left, Right, Mid, Len, Asc, Chr and their double-byte variants.
#include <iterator>

#include "core/string_library.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

// One row: the function to call by name, the source text, the first argument, the second argument
// (used only by Mid3) and the expected result.
struct PartCase {
  const char* what;
  std::string s;
  int32_t a, b;
  std::string want;
};

// One family of part functions: the plain ones or their double-byte twins.
struct PartFunctions {
  // All four pointers take the plain functions' signatures, so kPlain and kDoubleByte can run
  // against the same table of rows.
  QxString* (*left)(QxString*, int32_t);
  QxString* (*right)(QxString*, int32_t);
  QxString* (*mid2)(QxString*, int32_t);
  QxString* (*mid3)(QxString*, int32_t, int32_t);
};

const PartFunctions kPlain = {StringLeft, StringRight, StringMid2, StringMid3};
const PartFunctions kDoubleByte = {StringDBCSLeft, StringDBCSRight, StringDBCSMid2, StringDBCSMid3};

// Picks the function by the row's name; any name other than Left, Right or Mid2 calls mid3 with
// both arguments. A failure message shows the call with its arguments.
void expectParts(const PartFunctions& f, const PartCase* cases, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const PartCase& c = cases[i];
    Str s(c.s);
    std::string w = c.what;
    QxString* r = w == "Left"    ? f.left(s, c.a)
                  : w == "Right" ? f.right(s, c.a)
                  : w == "Mid2"  ? f.mid2(s, c.a)
                                 : f.mid3(s, c.a, c.b);
    EXPECT_EQ(take(r), c.want) << c.what << "('" << c.s << "', " << c.a << ", " << c.b << ")";
  }
}

// Positions are 1-based and clamped: a count of zero or less gives empty text and a count past the
// end gives the whole text; a Mid start of zero or less acts as 1 and a start past the end gives
// empty text; a Mid3 length of 0x7fffffff takes the rest of the text.
TEST_F(Latin1Test, PartsClampPositionsAndCounts) {
  const PartCase left[] = {
      {"Left", "abc", -1, 0, ""}, {"Left", "abc", 0, 0, ""}, {"Left", "abc", 2, 0, "ab"},
      {"Left", "abc", 99, 0, "abc"}, {"Left", "", 3, 0, ""},
      {"Right", "abc", 0, 0, ""}, {"Right", "abc", -5, 0, ""}, {"Right", "abc", 2, 0, "bc"},
      {"Right", "abc", 3, 0, "abc"},
      {"Mid2", "abc", 4, 0, ""}, {"Mid2", "abc", 2, 0, "bc"}, {"Mid2", "abc", 0, 0, "abc"},
      {"Mid2", "abc", -3, 0, "abc"},
      {"Mid3", "abcdef", 3, 2, "cd"}, {"Mid3", "abc", 2, 10, "bc"}, {"Mid3", "abc", 1, 0, ""},
      {"Mid3", "abc", 4, 1, ""}, {"Mid3", "abc", 0, 2, "ab"}, {"Mid3", "abc", 2, 0x7fffffff, "bc"},
  };
  expectParts(kPlain, left, std::size(left));
  // Code page 1252 has no lead bytes, so the double-byte variants must give the same result on
  // every row.
  expectParts(kDoubleByte, left, std::size(left));  // the same without lead bytes
}

// Whenever the part covers the whole text, each of the six calls returns the argument's own
// record; once all six are released the reference count is back to 1.
TEST_F(Latin1Test, WholeResultsAreTheSameRecord) {
  Str s("abc");
  QxString* r[] = {StringLeft(s, 99), StringRight(s, 3), StringMid2(s, 1), StringMid3(s, 1, 3),
                   StringDBCSLeft(s, 5), StringDBCSRight(s, 3)};
  for (QxString* x : r) {
    EXPECT_EQ(x, s.get());
    RuntimeUnlockString(x);
  }
  EXPECT_EQ(s.get()->refs, 1u);
}

// Null counts as empty text, so StringLen and StringAsc give 0. StringChr keeps only the low byte,
// so 0x141 gives A and 0 gives one zero byte; StringDBCSChr writes codes above 0xFF as two bytes,
// high byte first.
TEST_F(Latin1Test, LengthsAndCharacterCodes) {
  EXPECT_EQ(StringLen(nullptr), 0);
  EXPECT_EQ(StringAsc(nullptr), 0);
  Str e("\xe9x");
  EXPECT_EQ(StringAsc(e), 0xE9);
  EXPECT_EQ(StringLen(e), 2);
  EXPECT_EQ(take(StringChr(0x141)), "A");
  EXPECT_EQ(take(StringChr(0)), std::string(1, '\0'));
  EXPECT_EQ(take(StringDBCSChr(0x8140)), "\x81\x40");
  EXPECT_EQ(take(StringDBCSChr(65)), "A");
  // Without a double-byte code page 0x81 is a character of its own.
  Str pair("\x81\x40");
  EXPECT_EQ(StringDBCSAsc(pair), 0x81);
  EXPECT_EQ(StringDBCSLen(pair), 2);
}

// For 300 characters the C view holds the whole text while the length byte of the Pascal view
// stops at 255; null gives an empty C string and a zero length byte.
TEST_F(Latin1Test, GetCStringAndPStringGiveBothViews) {
  Str s(std::string(300, 'x'));
  EXPECT_EQ(std::string(StringGetCString(s)), std::string(300, 'x'));
  EXPECT_EQ(StringGetPString(s)[0], 255);
  EXPECT_STREQ(StringGetCString(nullptr), "");
  EXPECT_EQ(StringGetPString(nullptr)[0], 0);
}

// "a" + hiragana A (82 A0) + "b" + kanji (88 9F) + "c": five characters.
const std::string kMixed = "a\x82\xa0" "b\x88\x9f" "c";

// StringDBCSLen counts five characters where StringLen counts seven bytes, and StringDBCSAsc packs
// a lead and trail byte as lead*256+trail. Table positions and counts are in characters: Left 2
// takes a plus the two-byte character, and Mid3 from 2 for 3 spans byte 2 to byte 6.
TEST_F(ShiftJisTest, DoubleByteCharactersCountOnce) {
  Str s(kMixed);
  EXPECT_EQ(StringDBCSLen(s), 5);
  EXPECT_EQ(StringLen(s), 7);
  EXPECT_EQ(StringDBCSAsc(Str("\x82\xa0")), 0x82A0);
  EXPECT_EQ(StringDBCSAsc(Str("\x82")), 0x82);  // lead byte alone
  const PartCase cases[] = {
      {"Left", kMixed, 2, 0, "a\x82\xa0"},      {"Left", kMixed, 0, 0, ""},
      {"Left", kMixed, 9, 0, kMixed},           {"Right", kMixed, 2, 0, "\x88\x9f" "c"},
      {"Right", kMixed, 5, 0, kMixed},          {"Right", kMixed, -1, 0, ""},
      {"Mid2", kMixed, 3, 0, "b\x88\x9f" "c"},  {"Mid2", kMixed, 6, 0, ""},
      {"Mid3", kMixed, 2, 3, "\x82\xa0" "b\x88\x9f"}, {"Mid3", kMixed, 4, 99, "\x88\x9f" "c"},
      {"Mid3", kMixed, 2, 0, ""},               {"Mid3", kMixed, 0, 1, "a"},
  };
  expectParts(kDoubleByte, cases, std::size(cases));
}

// A lead byte in the last place, with no trail byte after it, counts as one character, so Right 1
// and Mid3 at position 3 return it alone.
TEST_F(ShiftJisTest, LeadByteAtTheEndIsOneCharacter) {
  Str s("ab\x82");
  EXPECT_EQ(StringDBCSLen(s), 3);
  EXPECT_EQ(take(StringDBCSRight(s, 1)), "\x82");
  EXPECT_EQ(take(StringDBCSMid3(s, 3, 1)), "\x82");
}

}  // namespace
