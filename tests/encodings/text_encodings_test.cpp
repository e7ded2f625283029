// Encoding numbers to code pages and conversions between code pages.
#include <gtest/gtest.h>

#include <string>

#include "core/strings.h"
#include "core/text_encodings.h"

namespace {

// Copies the result by its length rather than up to a NUL, so UTF-16 output with zero bytes
// survives intact. Both records are unlocked: when source and target code pages match, convert
// hands back the input record with one more reference, so it must be unlocked twice.
std::string conv(const std::string& s, int32_t src, int32_t dst) {
  QxString* in = qx::strings::make(s.data(), (int32_t)s.size());
  QxString* r = qx::encodings::convert(in, src, dst);
  std::string t(qx::strings::text(r), qx::strings::length(r));
  RuntimeUnlockString(r);
  RuntimeUnlockString(in);
  return t;
}

// Each row maps a (base, format) pair to the code page expected from codePageOf, and -1 means no
// code page. Base 0x100 shows that the format can change the answer: format 0 gives 1200, 1 gives
// 65000, 2 gives 65001, and 3 gives -1.
TEST(TextEncodings, BasesMapToCodePages) {
  struct {
    int32_t base, format, cp;
  } cases[] = {
      {0x500, 0, 1252}, {0x600, 0, 1252}, {0x100, 0, 1200}, {0x101, 1, 65000}, {0x103, 2, 65001},
      {0x100, 3, -1},   {0x820, 0, 900001}, {0x920, 0, 900000}, {0xA01, 0, 932}, {0xC02, 0, 37},
      {0x777, 0, -1},   {0x420, 5, 932},
  };
  // The base is printed in hex so that a failing row can be told apart from the others.
  for (const auto& c : cases) EXPECT_EQ(qx::encodings::codePageOf(c.base, c.format), c.cp) << std::hex << c.base;
}

// A pair with equal code pages converts even when the library cannot handle that page, and -1
// never converts.
TEST(TextEncodings, WhichPairsConvert) {
  EXPECT_TRUE(qx::encodings::canConvert(1252, 1252));
  EXPECT_TRUE(qx::encodings::canConvert(1252, 900000));
  EXPECT_TRUE(qx::encodings::canConvert(900001, 932));
  EXPECT_TRUE(qx::encodings::canConvert(10001, 10001));  // equal, though iconv lacks it
  EXPECT_FALSE(qx::encodings::canConvert(10001, 1252));
  EXPECT_FALSE(qx::encodings::canConvert(-1, 1252));
}

// UTF-16 here is little-endian ("A" is 41 00). Bad input still yields output: an invalid UTF-8
// byte and a cut-off Shift_JIS lead byte both become U+FFFD, and a character the target lacks
// becomes "?". JIS output shifts back with ESC ( J, and UTF-7 output closes a shifted run with
// "-".
TEST(TextEncodings, Conversions) {
  struct {
    const char* what;
    std::string in;
    int32_t src, dst;
    std::string want;
  } cases[] = {
      {"latin1 to utf-16", "A\xe9", 1252, 1200, std::string("A\0\xe9\0", 4)},
      {"utf-16 to latin1", std::string("A\0\xac\x20", 4), 1200, 1252, "A\x80"},  // euro sign
      {"sjis to utf-8", "\x82\xa0", 932, 65001, "\xe3\x81\x82"},
      {"utf-8 to sjis", "\xe3\x81\x82", 65001, 932, "\x82\xa0"},
      {"euc to jis through sjis", "\xa4\xa2", 900000, 900001, "\x1b$B\x24\x22\x1b(J"},
      {"jis to sjis", "\x1b$B\x30\x21\x1b(B", 900001, 932, "\x88\x9f"},
      {"utf-8 to jis", "\xe3\x81\x82", 65001, 900001, "\x1b$B\x24\x22\x1b(J"},
      {"unmappable becomes ?", "\xe3\x81\x82", 65001, 1252, "?"},
      {"invalid utf-8 byte", "a\xff" "b", 65001, 1200, std::string("a\0\xfd\xff" "b\0", 6)},
      {"cut-off sjis", "a\x82", 932, 65001, "a\xef\xbf\xbd"},
      {"utf-7 closes its shifted run", "\xa3", 1252, 65000, "+AKM-"},
      {"utf-7 back", "+AKM-1", 65000, 1252, "\xa3" "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(conv(c.in, c.src, c.dst), c.want) << c.what;
  }
}

// The ASCII "A" passes through both steps unchanged.
TEST(TextEncodings, LatinToEucGoesThroughShiftJis) {
  // The pound sign is in JIS X 0208 (row 1, cell 82): Shift_JIS 81 92, EUC A1 F2;
  // e-acute is not, and becomes "?".
  EXPECT_EQ(conv("A\xa3\xe9", 1252, 900000), "A\xa1\xf2?");
}

// Converting between equal code pages shares the record instead of copying it. A null input gives
// null.
TEST(TextEncodings, SameCodePageGivesTheSameRecord) {
  QxString* s = qx::strings::fromCString("abc");
  QxString* r = qx::encodings::convert(s, 1252, 1252);
  EXPECT_EQ(r, s);
  EXPECT_EQ(s->refs, 2u);
  RuntimeUnlockString(r);
  RuntimeUnlockString(s);
  EXPECT_EQ(qx::encodings::convert(nullptr, 1252, 1200), nullptr);
}

}  // namespace
