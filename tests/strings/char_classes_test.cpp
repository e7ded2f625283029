// The classification tables built from the system code page.
#include "core/char_classes.h"
#include "core/code_page.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

// Under the Latin1Test fixture the tables come from code page 1252, a single-byte page, so no byte
// may be flagged as a lead byte, while the case and white-space tables still cover bytes above
// 0x7F, with 0xA0 counted as white space.
TEST_F(Latin1Test, SingleByteCodePageHasNoLeadBytes) {
  const qx::char_classes::Tables& t = qx::char_classes::tables();
  EXPECT_EQ(t.codePage, 1252);
  EXPECT_FALSE(t.doubleByte);
  for (int b = 0; b < 256; b++) EXPECT_FALSE(t.lead[b]) << b;
  EXPECT_EQ(t.upper[0xE9], 0xC9);
  EXPECT_EQ(t.lower[0x8A], 0x9A);
  EXPECT_TRUE(t.white[' ']);
  EXPECT_TRUE(t.white[0xA0]);
  EXPECT_FALSE(t.white['x']);
}

// Lead flags must match exactly the two ranges 0x81–0x9F and 0xE0–0xFC; every other byte, ASCII
// included, stands as a character of its own.
TEST_F(ShiftJisTest, ShiftJisLeadBytes) {
  const qx::char_classes::Tables& t = qx::char_classes::tables();
  EXPECT_TRUE(t.doubleByte);
  for (int b = 0; b < 256; b++) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(t.lead[b], lead) << std::hex << b;
  }
}

// Pages 65001, 1200 and 4711 are refused for string text and the system page falls back to 1252;
// 936 is accepted and rebuilds the tables, so lead[0x81] turns true. The last line restores the
// default so later tests in the process see the usual tables.
TEST(CodePage, OnlySingleAndDoubleByteCodePagesHoldStringText) {
  for (int32_t cp : {65001, 1200, 4711}) {
    qx::code_page::setSystemCodePage(cp);
    EXPECT_EQ(qx::code_page::systemCodePage(), 1252) << cp;
  }
  qx::code_page::setSystemCodePage(936);
  EXPECT_EQ(qx::code_page::systemCodePage(), 936);
  EXPECT_TRUE(qx::char_classes::tables().lead[0x81]);
  qx::code_page::setSystemCodePage(qx::code_page::kDefaultCodePage);
}

// isValid accepts 65001 although setSystemCodePage refuses it, so a known page and a page usable
// for string text are separate checks.
TEST(CodePage, KnownAndUnknownCodePages) {
  EXPECT_TRUE(qx::code_page::isValid(1252));
  EXPECT_TRUE(qx::code_page::isValid(932));
  EXPECT_TRUE(qx::code_page::isValid(65001));
  EXPECT_FALSE(qx::code_page::isValid(12345));
  EXPECT_EQ(qx::code_page::iconvName(4711), nullptr);
}

}  // namespace
