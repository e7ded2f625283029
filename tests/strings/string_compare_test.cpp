// StringStrCompare in byte order and locale order.
#include "core/string_library.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

TEST_F(Latin1Test, ByteAndLocaleOrder) {
  struct {
    std::string a, b;
    int32_t bytes, locale;
  } cases[] = {
      {"a", "B", 1, -1},       {"b", "B", 1, -1},        {"", "", 0, 0},
      {"", "a", -1, -1},       {"ab", "a", 1, 1},        {"abc", "abc", 0, 0},
      {"\xe9", "f", 1, -1},    // e-acute sorts with e
      {"e", "\xe9", -1, -1},   // accent after plain letter
      {"\xc9", "\xe9", -1, 1}, // same letter and accent: lower case first
      {"co-op", "coop", -1, 1},  // the hyphen counts only at the end
      {"1", "a", -1, -1},      {"!", "1", -1, -1},
      {std::string("a\0b", 3), "a", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringStrCompare(Str(c.a), Str(c.b), 0), c.bytes) << c.a << " / " << c.b;
    EXPECT_EQ(StringStrCompare(Str(c.a), Str(c.b), 1), c.locale) << c.a << " / " << c.b;
    EXPECT_EQ(StringStrCompare(Str(c.b), Str(c.a), 7), -c.locale) << "reversed " << c.a;
  }
}

TEST_F(ShiftJisTest, LocaleOrderReadsDoubleByteCharacters) {
  // Hiragana a (82 A0) before hiragana i (82 A2); both after Latin letters.
  EXPECT_EQ(StringStrCompare(Str("\x82\xa0"), Str("\x82\xa2"), 1), -1);
  EXPECT_EQ(StringStrCompare(Str("z"), Str("\x82\xa0"), 1), -1);
  EXPECT_EQ(StringStrCompare(Str("\x82\xa0" "b"), Str("\x82\xa0" "B"), 1), -1);
}

}  // namespace
