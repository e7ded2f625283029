// The pure parts of the window layer: property text parsers, frames and
// placements, the lock rule, control keys and the periodic task clock.
#include <gtest/gtest.h>

#include "core/strings.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/event_loop.h"
#include "ui/property_text.h"
#include "ui/window_placement.h"

using namespace qx::ui;

namespace {

TEST(PropertyText, IntegersAccumulateEveryDigitAndBooleansNeedTrue) {
  struct {
    const char* text;
    int32_t value;
  } ints[] = {{"518", 518}, {"1a2", 12}, {"-", 0}, {"", 0}, {"-2147483648", INT32_MIN},
              {"4294967297", 1}, {"-12x3", -123}, {"16777215", 16777215}};
  for (const auto& c : ints) {
    QxString* s = qx::strings::fromCString(c.text);
    EXPECT_EQ(parseInteger(s), c.value) << c.text;
    RuntimeUnlockString(s);
  }
  struct {
    const char* text;
    bool value;
  } bools[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"False", false}, {"1", false}, {"True ", false}};
  for (const auto& c : bools) {
    QxString* s = qx::strings::fromCString(c.text);
    EXPECT_EQ(parseBoolean(s), c.value) << c.text;
    RuntimeUnlockString(s);
  }
}

TEST(Placement, FramesChooseKindAndDefaultPlacement) {
  const Rect16 r = {0, 0, 400, 518};
  struct {
    int32_t frame, placement, kind, left, top;
    int32_t screenW, screenH;
  } cases[] = {
      {0, 0, 8, 10, 50, 1024, 768},                                      // document window
      {1, 0, 3, (1024 - 518) / 2, (1024 - 400) / 4, 1024, 768},          // centred; vertical term from the width
      {3, 0, 1, 4, 100, 1024, 768},  {7, 0, 9, 4, 100, 1024, 768},
      {6, 0, 6, 10, 50, 1024, 768},  {0, 1, 8, (1024 - 518) / 2, (1024 - 400) / 4, 1024, 768},  // placement 1 as 2
      {0, 3, 8, (1024 - 518) / 2, (1024 - 400) / 4, 1024, 768},
      // A wide screen would push the centred window below its bottom: it
      // moves up just enough; a screen smaller than the window keeps the
      // window's top left corner on it.
      {1, 0, 3, (1920 - 518) / 2, 600 - 400, 1920, 600},
      {0, 0, 8, 0, 0, 400, 300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frameStyle(c.frame).kind, c.kind) << c.frame;
    Rect16 p = placeBounds(r, effectivePlacement(c.frame, c.placement), c.screenW, c.screenH);
    EXPECT_EQ(p.left, c.left) << c.frame << "/" << c.placement << " on " << c.screenW << "x" << c.screenH;
    EXPECT_EQ(p.top, c.top) << c.frame << "/" << c.placement << " on " << c.screenW << "x" << c.screenH;
    EXPECT_EQ(p.width(), 518);
    EXPECT_EQ(p.height(), 400);
  }
}

TEST(Locks, RightAndBottomLocksMoveOrStretch) {
  struct {
    bool l, t, r, b;
    Rect16 want;
  } cases[] = {
      {false, false, false, false, {10, 20, 30, 60}}, {true, true, false, false, {10, 20, 30, 60}},
      {false, false, true, false, {10, 25, 30, 65}},  {true, false, true, false, {10, 20, 30, 65}},
      {false, false, false, true, {17, 20, 37, 60}},  {false, true, false, true, {10, 20, 37, 60}},
  };
  for (const auto& c : cases) {
    ControlFields f{};
    f.bounds = {10, 20, 30, 60};
    f.lockLeft = c.l, f.lockTop = c.t, f.lockRight = c.r, f.lockBottom = c.b;
    EXPECT_EQ(lockedBounds(f, 5, 7), c.want) << c.l << c.t << c.r << c.b;
  }
}

TEST(ControlKeys, ArrayMembersCarryDollarAndIndex) {
  QxString* name = qx::strings::fromCString("Button");
  QxString* bare = controlKey(name, kNotInArray);
  QxString* member = controlKey(name, 3);
  EXPECT_STREQ(qx::strings::text(bare), "Button");
  EXPECT_STREQ(qx::strings::text(member), "Button$3");
  RuntimeUnlockString(bare);
  RuntimeUnlockString(member);
  RuntimeUnlockString(name);
}

TEST(PeriodicTasks, DueTimesSurviveTheWrapOfTheTickCount) {
  EXPECT_TRUE(periodicDue(100, 90, 10));
  EXPECT_FALSE(periodicDue(99, 90, 10));
  EXPECT_TRUE(periodicDue(4, 0xFFFFFFFAu, 10));
  EXPECT_FALSE(periodicDue(2, 0xFFFFFFFAu, 10));
}

}  // namespace

#include "core/code_page.h"
#include "platform/fltk_classes.h"
#include "ui/native_text.h"

namespace {

// Text crosses to the toolkit as UTF-8, NUL bytes and all.
TEST(NativeText, AnsiBytesBecomeUtf8) {
  qx::code_page::setSystemCodePage(1252);
  const char bytes[] = {'c', 'a', 'f', '\xE9', ' ', '\x80', '\0', 'x'};
  QxString* s = qx::strings::make(bytes, sizeof bytes);
  EXPECT_EQ(toNative(s), std::string("caf\xC3\xA9 \xE2\x82\xAC", 9) + std::string(1, '\0') + "x");
  RuntimeUnlockString(s);
  EXPECT_EQ(toNative(nullptr), "");
}

// Labels never show toolkit symbols: every '@' is doubled.
TEST(NativeText, AtSignsInLabelsAreLiteral) {
  EXPECT_EQ(qx::platform::labelText("@->a@b", 6), "@@->a@@b");
  EXPECT_EQ(qx::platform::labelText("&Save", 5), "&Save");
}

}  // namespace

#include "core/class_registry.h"
#include "core/runtime_classes.h"

extern "C" {
int32_t paneIntGetter(QxObject* c, int32_t packed);
void paneIntSetter(QxObject* c, int32_t packed, int32_t v);
int32_t paneShortGetter(QxObject* c, int32_t packed);
void paneShortSetter(QxObject* c, int32_t packed, int32_t v);
QxString* paneStringGetter(QxObject* c, int32_t packed);
void paneStringSetter(QxObject* c, int32_t packed, QxString* v);
}

namespace {

// The control's place is the low ten bits of the packed parameter; the
// pane's places above them do not disturb it. Without a pane only the
// control is written.
TEST(PaneMirrored, AccessorsUseTheControlsPlace) {
  qx::runtime_classes::buildAll();
  QxObject* c = qx::objects::create(qx::registry::findC("StaticText"));
  const int32_t packed = 108 | 40 << 10 | 44 << 20;
  paneIntSetter(c, packed, 0x123456);
  EXPECT_EQ(qx::objects::field<int32_t>(c, 108), 0x123456);
  EXPECT_EQ(paneIntGetter(c, packed), 0x123456);
  paneShortSetter(c, 104 | 7 << 10, -5);
  EXPECT_EQ(paneShortGetter(c, 104 | 9 << 10), -5);
  QxString* s = qx::strings::fromCString("text");
  paneStringSetter(c, 100 | 3 << 10, s);
  QxString* back = paneStringGetter(c, 100);
  EXPECT_EQ(back, s);
  RuntimeUnlockString(back);
  RuntimeUnlockString(s);
  RuntimeUnlockObject(c);
}

}  // namespace
