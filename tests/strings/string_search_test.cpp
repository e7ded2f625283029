// InStr and its double-byte variant, Replace, ReplaceAll and fields.
#include "core/string_library.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

struct InStrCase {
  int32_t start;
  std::string s, find;
  int32_t want;
};

TEST_F(Latin1Test, InStrIgnoresCaseAndClampsStart) {
  const InStrCase cases[] = {
      {1, "Hello", "LL", 3},  {4, "Hello", "l", 4},     {1, "Hello", "", 0},
      {3, "Hello", "", 2},    {1, "", "a", 0},          {-5, "Hello", "h", 1},
      {6, "Hello", "o", 0},   {5, "Hello", "o", 5},     {1, "Hello", "Hello!", 0},
      {1, "caf\xc9", "\xe9", 4},  // E-acute matches its capital in Windows-1252
      {1, "a\xff", "\x9f", 2},    // y-diaeresis and its capital 0x9F
      {2, "abcabc", "ABC", 4},
  };
  for (const InStrCase& c : cases) {
    EXPECT_EQ(StringInStr(c.start, Str(c.s), Str(c.find)), c.want)
        << "InStr(" << c.start << ", '" << c.s << "', '" << c.find << "')";
    EXPECT_EQ(StringDBCSInStr(c.start, Str(c.s), Str(c.find)), c.want) << "single-byte twin";
  }
}

TEST_F(ShiftJisTest, DoubleByteSearchNeverStartsOnATrailByte) {
  // 0x83 0x41 is katakana A; its trail byte is the letter "A".
  const std::string s = "\x83" "A" "xA";
  EXPECT_EQ(StringDBCSInStr(1, Str(s), Str("a")), 3);  // the character after "x", not byte 2
  // Kanji 0x88 0x9F then the same bytes as separate text.
  const std::string k = "\x88\x9f" "b\x88\x9f";
  EXPECT_EQ(StringDBCSInStr(1, Str(k), Str("\x88\x9f")), 1);
  EXPECT_EQ(StringDBCSInStr(2, Str(k), Str("\x88\x9f")), 3);  // character positions
  EXPECT_EQ(StringDBCSInStr(1, Str(k), Str("B")), 2);
  EXPECT_EQ(StringDBCSInStr(4, Str(k), Str("b")), 0);
  EXPECT_EQ(StringDBCSInStr(1, Str(""), Str("a")), 0);
  EXPECT_EQ(StringDBCSInStr(1, Str(k), Str("")), 0);
  // Full-width letters match without regard to case, as one character.
  EXPECT_EQ(StringDBCSInStr(1, Str("x\x82\x81"), Str("\x82\x60")), 2);
}

struct ReplaceCase {
  std::string s, find, repl, one, all;
};

TEST_F(Latin1Test, ReplaceFirstAndAll) {
  const ReplaceCase cases[] = {
      {"aaa", "a", "aa", "aaaa", "aaaaaa"},
      {"aXa", "x", "-", "a-a", "a-a"},
      {"abc", "", "z", "abc", "abc"},
      {"abc", "d", "z", "abc", "abc"},
      {"", "a", "b", "", ""},
      {"abcabc", "BC", "", "aabc", "aa"},
      {"aaaa", "aa", "b", "baa", "bb"},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(take(StringReplace(Str(c.s), Str(c.find), Str(c.repl))), c.one) << c.s;
    EXPECT_EQ(take(StringReplaceAll(Str(c.s), Str(c.find), Str(c.repl))), c.all) << c.s;
  }
  Str s("abc");
  QxString* r = StringReplaceAll(s, Str("q"), Str("z"));
  EXPECT_EQ(r, s.get());  // nothing found: the same record
  RuntimeUnlockString(r);
}

TEST_F(Latin1Test, FieldsCountAndPick) {
  struct FieldCase {
    std::string s, sep;
    int32_t count;
    std::vector<std::string> fields;
  };
  const FieldCase cases[] = {
      {"a,b,,c", ",", 4, {"a", "b", "", "c"}},
      {"", ",", 0, {}},
      {"abc", "", 1, {""}},
      {"a--b", "--", 2, {"a", "b"}},
      {"a---b", "--", 2, {"a", "-b"}},
      {"xAyaz", "a", 3, {"x", "y", "z"}},
      {",", ",", 2, {"", ""}},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(StringCountFields(Str(c.s), Str(c.sep)), c.count) << c.s;
    for (size_t i = 0; i < c.fields.size(); i++)
      EXPECT_EQ(take(StringNthField(Str(c.s), Str(c.sep), (int32_t)i + 1)), c.fields[i])
          << c.s << " field " << i + 1;
    EXPECT_EQ(take(StringNthField(Str(c.s), Str(c.sep), c.count + 1)), "");
    EXPECT_EQ(take(StringNthField(Str(c.s), Str(c.sep), 0)), "");
  }
}

TEST_F(ShiftJisTest, FieldsDoNotSplitDoubleByteCharacters) {
  // 0x83 0x7C: katakana whose trail byte is "|".
  const std::string s = "\x83|a|b";
  EXPECT_EQ(StringCountFields(Str(s), Str("|")), 2);
  EXPECT_EQ(take(StringNthField(Str(s), Str("|"), 1)), "\x83|a");
  EXPECT_EQ(take(StringNthField(Str(s), Str("|"), 2)), "b");
  EXPECT_EQ(take(StringReplaceAll(Str(s), Str("|"), Str("/"))), "\x83|a/b");
}

}  // namespace
