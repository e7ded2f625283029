// LCase, UCase, title case and trimming, single- and double-byte.
#include "core/string_library.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

TEST_F(Latin1Test, CaseFollowsTheCodePage) {
  struct {
    std::string s, upper, lower;
  } cases[] = {
      {"abcXYZ1", "ABCXYZ1", "abcxyz1"},
      {"caf\xe9 \xe0\xff\x9a\x9c", "CAF\xc9 \xc0\x9f\x8a\x8c", "caf\xe9 \xe0\xff\x9a\x9c"},
      {"\xdf\xb5\xf7", "\xdf\xb5\xf7", "\xdf\xb5\xf7"},  // no single-byte capital; division sign
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(take(StringUCase(Str(c.s))), c.upper) << c.s;
    EXPECT_EQ(take(StringLCase(Str(c.upper))), c.lower) << c.upper;
  }
  Str s("abc");
  std::string u = take(StringUCase(s));
  EXPECT_EQ(std::string(qx::strings::text(s)), "abc");  // the argument is not changed
}

TEST_F(Latin1Test, TitleCaseSplitsWordsOnlyAtWhiteSpace) {
  struct {
    std::string s, want;
  } cases[] = {
      {"o'neil-smith", "O'neil-smith"}, {"HELLO wORLD", "Hello World"},
      {"  two\tWORDS ", "  Two\tWords "}, {"\xe9t\xc9", "\xc9t\xe9"}, {"", ""},
      {"a\xa0" "b", "A\xa0" "B"},  // no-break space separates words
  };
  for (const auto& c : cases) EXPECT_EQ(take(StringTitleCase(Str(c.s))), c.want) << c.s;
}

TEST_F(Latin1Test, TrimRemovesWhiteSpaceAtTheEnds) {
  struct {
    std::string s, l, r, both;
  } cases[] = {
      {"  a b  ", "a b  ", "  a b", "a b"},
      {" \t\r\n", "", "", ""},
      {"x", "x", "x", "x"},
      {"\xa0x\xa0", "x\xa0", "\xa0x", "x"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(take(runLTrim(Str(c.s))), c.l) << "'" << c.s << "'";
    EXPECT_EQ(take(runRTrim(Str(c.s))), c.r) << "'" << c.s << "'";
    EXPECT_EQ(take(runTrim(Str(c.s))), c.both) << "'" << c.s << "'";
  }
  Str s("abc");
  QxString* r = runTrim(s);
  EXPECT_EQ(r, s.get());
  RuntimeUnlockString(r);
}

TEST_F(ShiftJisTest, DoubleByteCaseAndSpace) {
  // Full-width a (82 81) and A (82 60); ideographic space (81 40).
  EXPECT_EQ(take(StringUCase(Str("a\x82\x81"))), "A\x82\x60");
  EXPECT_EQ(take(StringLCase(Str("A\x82\x60"))), "a\x82\x81");
  // A trail byte that looks like a letter is not converted: 83 61 is a katakana.
  EXPECT_EQ(take(StringUCase(Str("\x83" "a"))), "\x83" "a");
  EXPECT_EQ(take(runTrim(Str("\x81\x40 x\x81\x40"))), "x");
  EXPECT_EQ(take(runRTrim(Str("x\x82"))), "x\x82");  // lone lead byte stops the walk
  EXPECT_EQ(take(StringTitleCase(Str("\x82\x81\x82\x81\x81\x40\x82\x60\x82\x60"))),
            "\x82\x60\x82\x81\x81\x40\x82\x60\x82\x81");
}

}  // namespace
