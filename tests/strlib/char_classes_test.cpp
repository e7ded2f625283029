// The classification tables built from the system code page.
#include "core/char_classes.h"
#include "core/code_page.h"
#include "text_fixture.h"

using namespace qxtest;

namespace {

// The Latin1Test fixture has set code page 1252, and tables() reflects whatever page is current,
// so no byte is marked as a lead byte.
TEST_F(Latin1Test, SingleByteCodePageHasNoLeadBytes) {
  const qx::cc::Tables& t = qx::cc::tables();
  EXPECT_EQ(t.codePage, 1252);
  EXPECT_FALSE(t.doubleByte);
  for (int b = 0; b < 256; b++) EXPECT_FALSE(t.lead[b]) << b;
  // Case mapping covers bytes above 0x7F, in both directions.
  EXPECT_EQ(t.upper[0xE9], 0xC9);
  EXPECT_EQ(t.lower[0x8A], 0x9A);
  EXPECT_TRUE(t.white[' ']);
  // 0xA0 counts as white space next to the ASCII space.
  EXPECT_TRUE(t.white[0xA0]);
  EXPECT_FALSE(t.white['x']);
}

TEST_F(ShiftJisTest, ShiftJisLeadBytes) {
  const qx::cc::Tables& t = qx::cc::tables();
  EXPECT_TRUE(t.doubleByte);
  for (int b = 0; b < 256; b++) {
    // The lead bytes are exactly 0x81–0x9F and 0xE0–0xFC; every other byte of the 256 must be
    // marked as not a lead byte.
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(t.lead[b], lead) << std::hex << b;
  }
}

// Code pages that are neither single- nor double-byte, and unknown ones, are refused: the system
// code page falls back to 1252. Code page 936 is accepted, and its tables mark 0x81 as a lead
// byte.
TEST(CodePage, OnlySingleAndDoubleByteCodePagesHoldStringText) {
  for (int32_t cp : {65001, 1200, 4711}) {
    qx::cp::setSystemCodePage(cp);
    EXPECT_EQ(qx::cp::systemCodePage(), 1252) << cp;
  }
  qx::cp::setSystemCodePage(936);
  EXPECT_EQ(qx::cp::systemCodePage(), 936);
  EXPECT_TRUE(qx::cc::tables().lead[0x81]);
  // A plain TEST has no fixture to restore the default, so it is restored here for the tests that
  // follow.
  qx::cp::setSystemCodePage(qx::cp::kDefaultCodePage);
}

// isValid only tells whether a code page is known: 65001 is valid here even though the test above
// shows that it cannot become the system code page.
TEST(CodePage, KnownAndUnknownCodePages) {
  EXPECT_TRUE(qx::cp::isValid(1252));
  EXPECT_TRUE(qx::cp::isValid(932));
  EXPECT_TRUE(qx::cp::isValid(65001));
  EXPECT_FALSE(qx::cp::isValid(12345));
  EXPECT_EQ(qx::cp::iconvName(4711), nullptr);
}

}  // namespace
