// Window construction from definitions: property texts in stream order,
// placement, the control dictionary and its keys, definition records, the
// Open events, and definitions that break off. Windows are made but never
// shown (no step of the event loop runs).
#include <gtest/gtest.h>

#include "core/strings.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/window_builder.h"
#include "ui/window_entry_points.h"
#include "ui/window_class.h"
#include "ui/window_object.h"
#include "ui/window_view.h"
#include "ui_fixture.h"

using namespace uitest;
using qx::ui::controlFields;
using qx::ui::windowFields;

namespace {

// The Index text that parses to the lowest 32-bit integer; a control given it is filed under its
// bare name, as Go is found without a suffix in the dictionary test below.
constexpr const char* kNoArray = "-2147483648";

// `global`, when given, is the variable the builder fills with the new window; the tests below
// expect it set to the window on success and left nil when the build ends in nil.
QxObject* build(const std::vector<uint8_t>& d, QxObject** global = nullptr) {
  return RuntimeCreateWindow(d.data(), global);
}

QxObject* fetch(QxObject* w, const char* key) {
  QxString* k = qx::strings::fromCString(key);
  QxObject* c = RuntimeControlFetch(w, k);
  RuntimeUnlockString(k);
  return c;
}

// The window is closed before the caller's reference is dropped: a built window holds three
// references (caller, global, view), and closing gives up the view's and clears the global, so
// this order leaves nothing live for the leak check in TearDown.
void closeAndRelease(QxObject* w) {
  RuntimeCloseWindow(w);
  RuntimeUnlockObject(w);
}

// Handlers are registered by addClass as untyped pointers and called with the object that raised
// the event; this one tells the window from its controls so one function can log both.
extern "C" void logOpen(QxObject* o) {
  log().push_back(qx::ui::isWindow(o) ? "Window.Open" : nameOf(o) + ".Open");
}
// Records whether the control's pane already exists when Open runs, which lets the order test
// prove that panes are made before Open fires.
extern "C" void logOpenWithPane(QxObject* o) {
  log().push_back(nameOf(o) + (controlFields(o)->pane ? ".Open with pane" : ".Open without pane"));
}
extern "C" void logClose(QxObject* o) {
  log().push_back(qx::ui::isWindow(o) ? "Window.Close" : nameOf(o) + ".Close");
}
extern "C" void closeItself(QxObject* w) { RuntimeCloseWindow(w); }

class WindowBuilder : public ::testing::Test {
 protected:
  // Resetting the class table puts the bare runtime classes back at indexes 0 to 4, so each test's
  // addClass indexes start fresh; the live object count is taken afterwards, so TearDown reports
  // only what the test itself leaked.
  void SetUp() override {
    resetClasses();
    log().clear();
    live_ = qx::objects::liveCount();
  }
  void TearDown() override { EXPECT_EQ(qx::objects::liveCount(), live_) << "objects leaked"; }
  int32_t live_ = 0;
};

// Traced expectations: the second Title wins over the first; Bogus is skipped; Width "1a2" keeps
// its digits and gives 12; Height "-" gives 0; "tRuE" still counts as True; "yes" is not True, so
// ZoomIcon is 0.
TEST_F(WindowBuilder, PairsApplyInStreamOrderAndUnknownKeysAreSkipped) {
  QxObject* w = build(definition(0,
                                 {{"Name", "Main"},
                                  {"Title", "First"},
                                  {"Bogus", "1"},
                                  {"Title", "Second"},
                                  {"Width", "1a2"},
                                  {"Height", "-"},
                                  {"CloseBox", "tRuE"},
                                  {"ZoomIcon", "yes"},
                                  {"ControlCount", "7"}},
                                 {}));
  ASSERT_NE(w, nullptr);
  QxString* title = windowTitleGetter(w, 0);
  EXPECT_STREQ(qx::strings::text(title), "Second");
  RuntimeUnlockString(title);
  // windowPosGetter takes 0 to 3 as left, top, width and height, as the placement test below
  // shows.
  EXPECT_EQ(windowPosGetter(w, 2), 12);
  EXPECT_EQ(windowPosGetter(w, 3), 0);
  EXPECT_EQ(windowFields(w)->closeBox, 1);
  EXPECT_EQ(windowFields(w)->zoomIcon, 0);
  closeAndRelease(w);
}

// Frame 0 with Placement 0 is a document window placed at (10, 50).
TEST_F(WindowBuilder, MainWindowIsPlacedAtItsFramesDefault) {
  QxObject* w = build(definition(0, {{"Frame", "0"}, {"Placement", "0"}, {"Width", "518"}, {"Height", "400"}}, {}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(windowPosGetter(w, 0), 10);
  EXPECT_EQ(windowPosGetter(w, 1), 50);
  EXPECT_EQ(windowPosGetter(w, 2), 518);
  EXPECT_EQ(windowPosGetter(w, 3), 400);
  EXPECT_EQ(windowFields(w)->view->kind(), 8);
  closeAndRelease(w);
}

// Both Box entries are array members, so no bare "Box" key exists, only Box$2 and Box$0; the
// lookup of "go" finds Go, so keys match regardless of case.
TEST_F(WindowBuilder, ControlsAreFiledUnderNameOrNameDollarIndex) {
  QxObject* w = build(definition(0, {},
                                 {{1, {{"Name", "Go"}, {"Index", kNoArray}}},
                                  {2, {{"Name", "Box"}, {"Index", "2"}}},
                                  {2, {{"Name", "Box"}, {"Index", "0"}}}}));
  ASSERT_NE(w, nullptr);
  EXPECT_NE(fetch(w, "go"), nullptr);
  EXPECT_EQ(fetch(w, "Box"), nullptr);
  QxObject* box2 = fetch(w, "Box$2");
  ASSERT_NE(box2, nullptr);
  EXPECT_EQ(controlFields(box2)->index, 2);
  QxString* name = qx::strings::fromCString("Box");
  // The array item comes back with its own reference, released at once; windowControl also returns
  // a referenced control, and nil past the last position (here 3 of 3).
  QxObject* item = RuntimeControlArrayItemReference(w, name, 2);
  EXPECT_EQ(item, box2);
  RuntimeUnlockObject(item);
  EXPECT_EQ(windowControlCountGetter(w, 0), 3);
  QxObject* first = windowControl(w, 0);
  EXPECT_EQ(nameOf(first), "Go");
  RuntimeUnlockObject(first);
  EXPECT_EQ(windowControl(w, 3), nullptr);
  // One definition record per name: that of the first entry.
  qx::ui::ControlRecord* r = qx::ui::findRecord(w, name);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->index, 2);
  EXPECT_EQ(r->pairCount, 2);
  RuntimeUnlockString(name);
  closeAndRelease(w);
}

// Expected order: each control's Open in definition order, every one with its pane already made,
// then the window's Open; closing runs the controls' Close handlers before the window's.
TEST_F(WindowBuilder, ControlsOpenWithTheirPanesBeforeTheWindowAndCloseBeforeIt) {
  int32_t button = addClass("PushButton", {{"Open", (void*)logOpenWithPane}, {"Close", (void*)logClose}});
  int32_t text = addClass("StaticText", {{"Open", (void*)logOpenWithPane}, {"Close", (void*)logClose}});
  int32_t window = addClass("Window", {{"Open", (void*)logOpen}, {"Close", (void*)logClose}});
  QxObject* w = build(definition(window, {},
                                 {{button, {{"Name", "Go"}, {"Index", kNoArray}}},
                                  {text, {{"Name", "Label"}, {"Index", kNoArray}}}}));
  ASSERT_NE(w, nullptr);
  closeAndRelease(w);
  EXPECT_EQ(log(), (std::vector<std::string>{"Go.Open with pane", "Label.Open with pane", "Window.Open", "Go.Close",
                                             "Label.Close", "Window.Close"}));
}

// The window's Open handler closes it while it is being built, so the build returns nil and the
// global it had filled is cleared again.
TEST_F(WindowBuilder, AnOpenHandlerThatClosesItsWindowGivesNilAndClearsTheGlobal) {
  int32_t window = addClass("Window", {{"Open", (void*)closeItself}});
  QxObject* global = nullptr;
  EXPECT_EQ(build(definition(window, {}, {{1, {{"Name", "Go"}}}}), &global), nullptr);
  EXPECT_EQ(global, nullptr);
}

extern "C" void closeOwnWindow(QxObject* control) {
  log().push_back(nameOf(control) + ".Open closes the window");
  RuntimeCloseWindow(controlFields(control)->window);
}

// A control's Open handler that closes the window ends the Open events: the
// other controls and the window itself, already closed and released, hear
// nothing more. With and without a global variable.
TEST_F(WindowBuilder, AControlOpenHandlerThatClosesTheWindowEndsTheOpenEvents) {
  int32_t window = addClass("Window", {{"Open", (void*)logOpen}, {"Close", (void*)logClose}});
  int32_t closer = addClass("PushButton", {{"Open", (void*)closeOwnWindow}});
  int32_t other = addClass("PushButton", {{"Open", (void*)logOpen}});
  std::vector<uint8_t> d = definition(window, {}, {{closer, {{"Name", "Closer"}}}, {other, {{"Name", "Other"}}}});
  // The same definition is built twice: the log must show only the closing control and the
  // window's Close, Other's Open never appears, and the live count returns to the baseline each
  // time.
  for (bool withGlobal : {true, false}) {
    SCOPED_TRACE(withGlobal ? "with a global variable" : "without one");
    log().clear();
    QxObject* global = nullptr;
    EXPECT_EQ(build(d, withGlobal ? &global : nullptr), nullptr);
    EXPECT_EQ(global, nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"Closer.Open closes the window", "Window.Close"}));
    EXPECT_EQ(qx::objects::liveCount(), live_);
  }
}

TEST_F(WindowBuilder, TheGlobalHoldsItsOwnReferenceUntilTheWindowCloses) {
  QxObject* global = nullptr;
  QxObject* w = build(definition(0, {}, {}), &global);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(global, w);
  // The global holds its own reference, so the count is 3 until the window closes and the global
  // is reset to nil.
  EXPECT_EQ(w->refs, 3u);  // the caller's, the global's and the view's
  closeAndRelease(w);
  EXPECT_EQ(global, nullptr);
}

TEST_F(WindowBuilder, HiddenWindowsWaitForShow) {
  QxObject* w = build(definition(0, {{"Visible", "False"}}, {}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(WindowVisibleGetter(w, 0), 0);
  WindowVisibleSetter(w, 0, 1);
  EXPECT_EQ(WindowVisibleGetter(w, 0), 1);
  closeAndRelease(w);
}

// Every definition cut short gives nil and leaves nothing behind.
TEST_F(WindowBuilder, DefinitionsThatBreakOffGiveNil) {
  std::vector<uint8_t> d = definition(0, {{"Title", "T"}},
                                      {{1, {{"Name", "Go"}, {"Index", kNoArray}, {"Caption", "OK"}}},
                                       {2, {{"Name", "Box"}, {"Value", "True"}}}});
  // n is the content length after the 4-byte count; each cut keeps a proper prefix of the content,
  // from empty up to one byte short, and rewrites the count little-endian to the cut length, so
  // the block is consistent but ends early.
  uint32_t n = d.size() - 4;
  for (uint32_t cut = 0; cut < n; cut++) {
    std::vector<uint8_t> part(d.begin(), d.begin() + 4 + cut);
    for (int i = 0; i < 4; i++) part[i] = static_cast<uint8_t>(cut >> (8 * i));
    EXPECT_EQ(build(part), nullptr) << "cut at " << cut;
  }
  // No view may remain from any of the failed builds.
  EXPECT_EQ(qx::ui::WindowView::first(), nullptr);
}

TEST_F(WindowBuilder, ClassIndexesOutsideTheTableOrNotWindowsGiveNil) {
  EXPECT_EQ(build(definition(99, {}, {})), nullptr);
  // Index 1 is PushButton after resetClasses; a known class that is not a window is refused like
  // the unknown index 99, and so is an unknown control class.
  EXPECT_EQ(build(definition(1, {}, {})), nullptr);  // a PushButton is no window
  EXPECT_EQ(build(definition(0, {}, {{99, {}}})), nullptr);
}

}  // namespace

extern "C" QxObject* RuntimeCloneControlReference(QxObject* window, QxString* name);

namespace {

QxObject* cloneOf(QxObject* w, const char* name) {
  QxString* n = qx::strings::fromCString(name);
  QxObject* c = RuntimeCloneControlReference(w, n);
  RuntimeUnlockString(n);
  return c;
}

// Indexes 0, 1 and 3 are taken, so the clone gets 2, the smallest free one; the lookup by "row"
// matches Row regardless of case, and the log is cleared first so that only the clone's own Open,
// with its pane, is recorded.
TEST_F(WindowBuilder, ClonesOfAnArrayTakeTheSmallestFreeIndex) {
  int32_t button = addClass("PushButton", {{"Open", (void*)logOpenWithPane}});
  QxObject* w = build(definition(0, {},
                                 {{button, {{"Name", "Row"}, {"Index", "0"}, {"Caption", "R"}}},
                                  {button, {{"Name", "Row"}, {"Index", "1"}}},
                                  {button, {{"Name", "Row"}, {"Index", "3"}}}}));
  ASSERT_NE(w, nullptr);
  log().clear();
  QxObject* c = cloneOf(w, "row");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(controlFields(c)->index, 2);
  EXPECT_EQ(fetch(w, "Row$2"), c);
  EXPECT_EQ(controlFields(c)->cloned, 1);
  EXPECT_EQ(log(), (std::vector<std::string>{"Row.Open with pane"}));
  EXPECT_EQ(cloneOf(w, "Missing"), nullptr);
  RuntimeUnlockObject(c);
  closeAndRelease(w);
}

// A control outside any array has its clone filed under its name plus "*0"; a second clone takes
// that key from the first, and the first then has just the caller's reference, so the dictionary
// gave up its own.
TEST_F(WindowBuilder, ClonesOfASingleControlReplaceEachOtherUnderStarZero) {
  QxObject* w = build(definition(0, {}, {{1, {{"Name", "Go"}, {"Index", kNoArray}}}}));
  ASSERT_NE(w, nullptr);
  QxObject* first = cloneOf(w, "Go");
  QxObject* second = cloneOf(w, "Go");
  EXPECT_EQ(fetch(w, "Go*0"), second);
  EXPECT_EQ(controlFields(second)->index, qx::ui::kNotInArray);
  EXPECT_EQ(first->refs, 1u) << "only the caller holds the replaced clone";
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
  closeAndRelease(w);
}

extern "C" void hideOnActivate(QxObject* w) {
  log().push_back("Activate");
  RuntimeHideWindow(w);
}

// The modal loop runs until the window is hidden: here its Activate hides it.
TEST_F(WindowBuilder, ShowModalReturnsOnceTheWindowIsHidden) {
  int32_t window = addClass("Window", {{"Activate", (void*)hideOnActivate}});
  QxObject* w = build(definition(window, {{"Visible", "False"}}, {}));
  ASSERT_NE(w, nullptr);
  RuntimeShowModal(w);
  EXPECT_EQ(log(), (std::vector<std::string>{"Activate"}));
  EXPECT_EQ(WindowVisibleGetter(w, 0), 0);
  closeAndRelease(w);
}

}  // namespace

#include "core/startup_hooks.h"

namespace {

extern "C" int32_t refuseToClose(QxObject*) {
  log().push_back("CancelClose");
  return 1;
}

// CancelClose that answers True keeps the window and refuses a quit.
TEST_F(WindowBuilder, CancelCloseKeepsTheWindowAndRefusesTheQuit) {
  int32_t window = addClass("Window", {{"CancelClose", (void*)refuseToClose}, {"Close", (void*)logClose}});
  QxObject* w = build(definition(window, {}, {}));
  ASSERT_NE(w, nullptr);
  RuntimeCloseWindow(w);
  EXPECT_NE(windowFields(w)->view, nullptr);
  EXPECT_FALSE(qx::hooks::windowsAgreeToClose());
  EXPECT_EQ(log(), (std::vector<std::string>{"CancelClose", "CancelClose"}));
  windowFields(w)->view->close();  // closing itself does not ask
  EXPECT_EQ(windowFields(w)->view, nullptr);
  EXPECT_TRUE(qx::hooks::windowsAgreeToClose());
  RuntimeUnlockObject(w);
}

}  // namespace
