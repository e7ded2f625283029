// Behaviour of live controls in a built (never shown) window: check box
// and radio button values and their Action events, the lock rules on
// resize, geometry setters, and the window's key pre-translation.
#include <gtest/gtest.h>

#include "core/strings.h"
#include "ui/control_class.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_builder.h"
#include "ui/window_entry_points.h"
#include "ui/window_class.h"
#include "ui/window_keys.h"
#include "ui/window_object.h"
#include "ui/window_view.h"
#include "ui_fixture.h"

extern "C" {
// Runtime property accessors called directly; these tests always pass 0 as the second argument.
int32_t checkBoxValueGetter(QxObject* o, int32_t);
void checkBoxValueSetter(QxObject* o, int32_t, int32_t v);
int32_t radioValueGetter(QxObject* o, int32_t);
void radioValueSetter(QxObject* o, int32_t, int32_t v);
}

using namespace uitest;
using qx::ui::controlFields;

namespace {

// The smallest int32 as text, given as the Index of every control built by at().
constexpr const char* kNoArray = "-2147483648";

// Appends "<name>.Action" to the shared log, which SetUp clears before each test.
extern "C" void logAction(QxObject* o) { log().push_back(nameOf(o) + ".Action"); }
// Logs and then clears the box's value inside its own Action, to check that this does not raise
// Action again.
extern "C" void setOwnValueInAction(QxObject* o) {
  log().push_back(nameOf(o) + ".Action");
  checkBoxValueSetter(o, 0, 0);
}
// Logs the key's text and returns whether it equals "K"; preTranslateKey reports that result as
// consumed.
extern "C" int32_t keyDownLog(QxObject*, QxString* key) {
  log().push_back(std::string("KeyDown ") + qx::strings::text(key));
  return qx::strings::keywordEqualsC(key, "K");
}

class Controls : public ::testing::Test {
 protected:
  // Class registrations and the log are shared between tests, so both are reset before each one.
  void SetUp() override {
    resetClasses();
    log().clear();
  }
  void TearDown() override {
    // Closes and then unlocks the window made by make(), if any.
    if (w_) {
      RuntimeCloseWindow(w_);
      RuntimeUnlockObject(w_);
    }
  }
  // windowClass_ stays 0 unless a test sets it before calling make().
  void make(const Pairs& window, const std::vector<ControlEntry>& controls) {
    auto d = definition(windowClass_, window, controls);
    w_ = RuntimeCreateWindow(d.data(), nullptr);
    ASSERT_NE(w_, nullptr);
  }
  // The temporary key string is unlocked right after the lookup, and the control comes back
  // without the key.
  QxObject* get(const char* key) {
    QxString* k = qx::strings::fromCString(key);
    QxObject* c = RuntimeControlFetch(w_, k);
    RuntimeUnlockString(k);
    return c;
  }
  // Gives the name, Index, position and size first, then appends the extra properties in `more`.
  static Pairs at(const char* name, int l, int t, int w, int h, Pairs more = {}) {
    Pairs p = {{"Name", name}, {"Index", kNoArray}, {"Left", std::to_string(l)}, {"Top", std::to_string(t)},
               {"Width", std::to_string(w)}, {"Height", std::to_string(h)}};
    p.insert(p.end(), more.begin(), more.end());
    return p;
  }
  QxObject* w_ = nullptr;
  int32_t windowClass_ = 0;
};

// A setter call raises Action even when the value does not change: setting 1 over 1 and then 0
// logs two Actions. The design-time "True" logs none.
TEST_F(Controls, CheckBoxValueRaisesActionOnceEvenWhenUnchanged) {
  int32_t box = addClass("CheckBox", {{"Action", (void*)logAction}});
  make({}, {{box, at("Box", 10, 10, 100, 20, {{"Value", "True"}})}});
  QxObject* b = get("Box");
  EXPECT_TRUE(log().empty()) << "design-time values raise nothing";
  EXPECT_EQ(checkBoxValueGetter(b, 0), 1);
  checkBoxValueSetter(b, 0, 1);
  checkBoxValueSetter(b, 0, 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"Box.Action", "Box.Action"}));
  EXPECT_EQ(checkBoxValueGetter(b, 0), 0);
}

// The first set raises Action. The setter call inside it leaves the value at 0 but adds no second
// Action.
TEST_F(Controls, ValueSetInsideItsOwnActionRaisesNothingMore) {
  int32_t box = addClass("CheckBox", {{"Action", (void*)setOwnValueInAction}});
  make({}, {{box, at("Box", 10, 10, 100, 20)}});
  QxObject* b = get("Box");
  checkBoxValueSetter(b, 0, 1);
  EXPECT_EQ(log(), (std::vector<std::string>{"Box.Action"}));
  EXPECT_EQ(checkBoxValueGetter(b, 0), 0);
}

// Each click flips the value and raises one Action.
TEST_F(Controls, ClickingACheckBoxTogglesIt) {
  int32_t box = addClass("CheckBox", {{"Action", (void*)logAction}});
  make({}, {{box, at("Box", 10, 10, 100, 20)}});
  QxObject* b = get("Box");
  controlFields(b)->pane->clicked();
  EXPECT_EQ(checkBoxValueGetter(b, 0), 1);
  controlFields(b)->pane->clicked();
  EXPECT_EQ(checkBoxValueGetter(b, 0), 0);
  EXPECT_EQ(log().size(), 2u);
}

// A static text around two radio buttons makes them a group of their own.
// A group box makes a group of the buttons inside it; a static text around
// a button does not, so that button belongs with the window's others.
TEST_F(Controls, RadioGroupsAreFoundByGroupBoxes) {
  // Class 4 is the static text around Out1. Out1 and Out2 stay grouped with each other and apart
  // from the group box's In1 and In2. Only the button being turned on logs Action, whether it
  // comes from the setter or from a click.
  int32_t radio = addClass("RadioButton", {{"Action", (void*)logAction}});
  int32_t box = addClass("GroupBox");
  make({}, {{box, at("Frame", 0, 0, 200, 100)},
            {radio, at("In1", 10, 10, 80, 20, {{"Value", "True"}})},
            {radio, at("In2", 10, 40, 80, 20)},
            {4, at("Label", 290, 0, 120, 100)},
            {radio, at("Out1", 300, 10, 80, 20, {{"Value", "True"}})},
            {radio, at("Out2", 500, 40, 80, 20)}});
  radioValueSetter(get("In2"), 0, 1);
  EXPECT_EQ(radioValueGetter(get("In1"), 0), 0);
  EXPECT_EQ(radioValueGetter(get("In2"), 0), 1);
  EXPECT_EQ(radioValueGetter(get("Out1"), 0), 1);
  controlFields(get("Out2"))->pane->clicked();
  EXPECT_EQ(radioValueGetter(get("Out1"), 0), 0);
  EXPECT_EQ(radioValueGetter(get("In2"), 0), 1);
  EXPECT_EQ(log(), (std::vector<std::string>{"In2.Action", "Out2.Action"}));
}

TEST_F(Controls, ResizingTheWindowMovesAndStretchesLockedControls) {
  make({{"Width", "300"}, {"Height", "200"}},
       {{1, at("None", 10, 10, 50, 20)},
        {1, at("Left", 10, 40, 50, 20, {{"LockLeft", "True"}, {"LockTop", "True"}})},
        {1, at("Right", 10, 70, 50, 20, {{"LockRight", "True"}})},
        {1, at("Both", 10, 100, 50, 20, {{"LockLeft", "True"}, {"LockRight", "True"}})},
        {1, at("Bottom", 10, 130, 50, 20, {{"LockTop", "True"}, {"LockBottom", "True"}})}});
  // Index 2 is set to 340 and index 3 to 230, which grows the window by 40 and 30 from its 300 x
  // 200.
  windowPosSetter(w_, 2, 340);
  windowPosSetter(w_, 3, 230);
  EXPECT_EQ(ctlPosGetter(get("Right"), 0), 10) << "the controls follow at the next synchronisation";
  qx::ui::windowFields(w_)->view->synchronise();
  struct Want {
    const char* name;
    int left, top, width, height;
  } wants[] = {{"None", 10, 10, 50, 20},   {"Left", 10, 40, 50, 20},  {"Right", 50, 70, 50, 20},
               {"Both", 10, 100, 90, 20}, {"Bottom", 10, 130, 50, 50}};
  // With +40 and +30: Right alone moves to 10 + 40 = 50, Both stretches to 50 + 40 = 90, and
  // Bottom grows to 20 + 30 = 50. None and Left stay unchanged.
  for (const Want& w : wants) {
    QxObject* c = get(w.name);
    EXPECT_EQ(ctlPosGetter(c, 0), w.left) << w.name;
    EXPECT_EQ(ctlPosGetter(c, 1), w.top) << w.name;
    EXPECT_EQ(ctlPosGetter(c, 2), w.width) << w.name;
    EXPECT_EQ(ctlPosGetter(c, 3), w.height) << w.name;
  }
}

// Setting left or top moves the control; width 50 and height 30 stay as built.
TEST_F(Controls, LeftAndTopMoveTheRectangleKeepingItsSize) {
  make({}, {{1, at("Go", 10, 20, 50, 30)}});
  QxObject* c = get("Go");
  ctlPosSetter(c, 0, 100);
  ctlPosSetter(c, 1, 5);
  EXPECT_EQ(ctlPosGetter(c, 0), 100);
  EXPECT_EQ(ctlPosGetter(c, 2), 50);
  EXPECT_EQ(ctlPosGetter(c, 1), 5);
  EXPECT_EQ(ctlPosGetter(c, 3), 30);
}

// 13 (Return) presses the Default button and 27 (Escape) the Cancel button. Once Plain has the
// focus, Return presses Plain instead, and each press raises that button's Action.
TEST_F(Controls, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
  int32_t button = addClass("PushButton", {{"Action", (void*)logAction}});
  make({}, {{button, at("Plain", 10, 10, 50, 20)},
            {button, at("Ok", 10, 40, 50, 20, {{"Default", "True"}})},
            {button, at("Cancel", 10, 70, 50, 20, {{"Cancel", "True"}})}});
  qx::ui::WindowView* v = qx::ui::windowFields(w_)->view;
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 13, 0));
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 27, 0));
  controlFields(get("Plain"))->pane->takeFocus();
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 13, 0));
  EXPECT_EQ(log(), (std::vector<std::string>{"Ok.Action", "Cancel.Action", "Plain.Action"}));
}

// With no Default or Cancel button, Return and Escape are not consumed, and neither is Tab with
// modifier 2.
TEST_F(Controls, ReturnAndEscapeWithoutTheirButtonsAreNotConsumed) {
  make({}, {{1, at("Plain", 10, 10, 50, 20)}});
  qx::ui::WindowView* v = qx::ui::windowFields(w_)->view;
  EXPECT_FALSE(qx::ui::preTranslateKey(v, 13, 0));
  EXPECT_FALSE(qx::ui::preTranslateKey(v, 27, 0));
  EXPECT_FALSE(qx::ui::preTranslateKey(v, 9, 2)) << "Control+Tab";
}

// The class-4 text is skipped, so Tab cycles between A and B only and wraps from B back to A. With
// modifier 1, pressed with A focused, the focus also reaches B.
TEST_F(Controls, TabWrapsAroundThePanesThatTakeTheFocus) {
  make({}, {{1, at("A", 10, 10, 50, 20)}, {4, at("Text", 10, 40, 50, 20)}, {1, at("B", 10, 70, 50, 20)}});
  qx::ui::WindowView* v = qx::ui::windowFields(w_)->view;
  qx::ui::Pane* a = controlFields(get("A"))->pane;
  qx::ui::Pane* b = controlFields(get("B"))->pane;
  a->takeFocus();
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 9, 0));
  EXPECT_EQ(v->focusPane, b);
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 9, 0));
  EXPECT_EQ(v->focusPane, a);
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 9, 1));
  EXPECT_EQ(v->focusPane, b);
}

extern "C" void mouseEnterLog(QxObject* o) { log().push_back(nameOf(o) + ".MouseEnter"); }
extern "C" void mouseExitLog(QxObject* o) {
  // A window is logged as "Window", since only controls have names here.
  log().push_back((qx::ui::isWindow(o) ? std::string("Window") : nameOf(o)) + ".MouseExit");
}
extern "C" void mouseMoveLog(QxObject* o, int32_t x, int32_t y) {
  log().push_back((qx::ui::isWindow(o) ? std::string("Window") : nameOf(o)) + ".MouseMove " + std::to_string(x) +
                  "," + std::to_string(y));
}

// Moving from one control to the next: the first hears MouseExit before
// the second hears MouseEnter; controls get window coordinates.
TEST_F(Controls, MouseMovesEnterAndLeaveControlsInOrder) {
  // Each move logs the control's MouseEnter, then its MouseMove, then the window's MouseMove, all
  // in window coordinates. Moving onto B first sends MouseExit to A. Leaving the view sends the
  // control's MouseExit before the window's.
  int32_t button = addClass("PushButton", {{"MouseEnter", (void*)mouseEnterLog},
                                           {"MouseExit", (void*)mouseExitLog},
                                           {"MouseMove", (void*)mouseMoveLog}});
  windowClass_ = addClass("Window", {{"MouseMove", (void*)mouseMoveLog}, {"MouseExit", (void*)mouseExitLog}});
  make({}, {{button, at("A", 10, 10, 50, 20)}, {button, at("B", 70, 10, 50, 20)}});
  qx::ui::WindowView* v = qx::ui::windowFields(w_)->view;
  v->mouseMove(20, 15);
  v->mouseMove(80, 15);
  v->mouseExit();
  EXPECT_EQ(log(), (std::vector<std::string>{"A.MouseEnter", "A.MouseMove 20,15", "Window.MouseMove 20,15",
                                             "A.MouseExit", "B.MouseEnter", "B.MouseMove 80,15",
                                             "Window.MouseMove 80,15", "B.MouseExit", "Window.MouseExit"}));
}

// Closes the control's own window from inside its MouseEnter handler.
extern "C" void mouseEnterCloses(QxObject* o) {
  log().push_back(nameOf(o) + ".MouseEnter closes the window");
  RuntimeCloseWindow(controlFields(o)->window);
}

// A MouseEnter handler that closes the window ends the move: the control,
// released with the window's controls, hears no MouseMove, nor does the
// window.
TEST_F(Controls, MouseEnterThatClosesTheWindowEndsTheMove) {
  int32_t button = addClass("PushButton", {{"MouseEnter", (void*)mouseEnterCloses},
                                           {"MouseMove", (void*)mouseMoveLog}});
  windowClass_ = addClass("Window", {{"MouseMove", (void*)mouseMoveLog}});
  make({}, {{button, at("A", 10, 10, 50, 20)}});
  // The live object count is taken before the move, so the drop by one can be attributed to
  // releasing the control.
  int32_t live = qx::objects::liveCount();
  qx::ui::windowFields(w_)->view->mouseMove(20, 15);
  EXPECT_EQ(log(), (std::vector<std::string>{"A.MouseEnter closes the window"}));
  EXPECT_EQ(qx::objects::liveCount(), live - 1) << "the control went with the window's controls";
}

extern "C" void RuntimeSetFocus(QxObject* control);

// Push buttons take the focus; a radio button only while it is checked.
TEST_F(Controls, SetFocusGoesOnlyToPanesThatAcceptIt) {
  // Class 1 accepts the focus. The unchecked radio button (class 3) and the class-4 text do not,
  // so the focus stays on Go until Off is checked.
  make({}, {{1, at("Go", 10, 10, 50, 20)}, {3, at("Off", 10, 40, 50, 20)}, {4, at("Text", 10, 70, 50, 20)}});
  qx::ui::WindowView* v = qx::ui::windowFields(w_)->view;
  RuntimeSetFocus(get("Go"));
  EXPECT_EQ(v->focusPane, controlFields(get("Go"))->pane);
  RuntimeSetFocus(get("Off"));
  RuntimeSetFocus(get("Text"));
  EXPECT_EQ(v->focusPane, controlFields(get("Go"))->pane);
  radioValueSetter(get("Off"), 0, 1);
  RuntimeSetFocus(get("Off"));
  EXPECT_EQ(v->focusPane, controlFields(get("Off"))->pane);
}

// With modifier 1, 'K' reaches KeyDown as the text "K". It is consumed because the handler returns
// true, before the Default button is considered. 'A' is logged but not consumed.
TEST_F(Controls, TheWindowsKeyDownSeesTheCapitalLetterFirst) {
  windowClass_ = addClass("Window", {{"KeyDown", (void*)keyDownLog}});
  make({}, {{1, at("Ok", 10, 40, 50, 20, {{"Default", "True"}})}});
  qx::ui::WindowView* v = qx::ui::windowFields(w_)->view;
  EXPECT_TRUE(qx::ui::preTranslateKey(v, 'K', 1));
  EXPECT_FALSE(qx::ui::preTranslateKey(v, 'A', 0));
  EXPECT_EQ(log(), (std::vector<std::string>{"KeyDown K", "KeyDown A"}));
}

}  // namespace
