// The pane interface under controls of a built (never shown) window: texts
// kept from hidden widgets until they show, code page text and positions
// across the native boundary, the hooks of a derived pane, and child panes
// that follow their parent.
#include <gtest/gtest.h>

#include <string>

#include "core/strings.h"
#include "platform/native_ui.h"
#include "ui/control_class.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/native_text.h"
#include "ui/pane.h"
#include "ui/window_builder.h"
#include "ui/window_class.h"
#include "ui/window_entry_points.h"
#include "ui/window_object.h"
#include "ui/window_view.h"
#include "ui_fixture.h"

// Declared with C linkage so a test can call the caption setter directly, as the runtime would for
// a StaticText; the middle argument is passed as 0.
extern "C" void staticCaptionSetter(QxObject* o, int32_t, QxString* s);

using namespace uitest;
using qx::ui::controlFields;
using qx::ui::Pane;

namespace {

// Index of StaticText in the table resetClasses builds: Window 0, PushButton 1, CheckBox 2,
// RadioButton 3, StaticText 4.
constexpr int32_t kStaticText = 4;

// Each test builds at most one window through make; TearDown closes it and then drops the test's
// reference.
class Panes : public ::testing::Test {
 protected:
  void SetUp() override { resetClasses(); }
  void TearDown() override {
    if (w_) {
      RuntimeCloseWindow(w_);
      RuntimeUnlockObject(w_);
    }
  }
  // Window class index 0 is Window in the table SetUp resets; the definition has no window pairs,
  // only the given controls.
  void make(std::vector<ControlEntry> controls) {
    auto d = definition(0, {}, controls);
    w_ = RuntimeCreateWindow(d.data(), nullptr);
    ASSERT_NE(w_, nullptr);
  }
  // The key String is released right after the fetch; the returned control is used without any
  // further lock or unlock here.
  QxObject* get(const char* key) {
    QxString* k = qx::strings::fromCString(key);
    QxObject* c = RuntimeControlFetch(w_, k);
    RuntimeUnlockString(k);
    return c;
  }
  // Pairs placing a control at 10,10 with size 100 by 20; extra pairs are appended after these, so
  // they come later in the stream.
  static Pairs at(const char* name, Pairs more = {}) {
    Pairs p = {{"Name", name}, {"Index", "-2147483648"}, {"Left", "10"}, {"Top", "10"}, {"Width", "100"},
               {"Height", "20"}};
    p.insert(p.end(), more.begin(), more.end());
    return p;
  }
  QxObject* w_ = nullptr;
};

// Copies by length, so embedded NULs survive, then releases s; callers pass a fresh result such as
// p->text().
std::string str(QxString* s) {
  std::string r(qx::strings::text(s), static_cast<size_t>(qx::strings::length(s)));
  RuntimeUnlockString(s);
  return r;
}

TEST_F(Panes, AHiddenWidgetGetsItsTextOnlyWhenItShows) {
  make({{kStaticText, at("All", {{"Visible", "False"}})}});
  QxObject* all = get("All");
  // 1 << 18 gives a 262144-byte caption, with a NUL at 5 and a code page byte at 6 to check that
  // the text goes by length and is converted.
  std::string big(1 << 18, 'x');
  big[5] = '\0';
  big[6] = '\xE9';  // e acute in the default code page
  QxString* s = qx::strings::make(big.data(), static_cast<int32_t>(big.size()));
  staticCaptionSetter(all, 0, s);
  RuntimeUnlockString(s);
  Pane* p = controlFields(all)->pane;
  EXPECT_EQ(qx::platform::widgetText(p->native()), "") << "nothing converted or copied while hidden";
  EXPECT_EQ(str(p->text()), big) << "the pane's text is the control's meanwhile";

  // Showing the control is what pushes the kept text to the widget and converts it.
  ControlVisibleSetter(all, 0, 1);
  std::string shown = qx::platform::widgetText(p->native());
  // 0xE9 becomes C3 A9 in UTF-8, one byte more, while the NUL stays, so 262144 + 1 bytes.
  EXPECT_EQ(shown.size(), big.size() + 1) << "NUL kept, e acute as two UTF-8 bytes";
  EXPECT_EQ(shown.substr(5, 3), std::string("\0\xC3\xA9", 3));
  EXPECT_EQ(str(p->text()), big) << "back to the code page";
}

// A pane that logs its hooks and captures the mouse on the left half.
struct Probe : Pane {
  // Points at a string owned by the test, which reads it after the hooks run.
  std::string* log;
  explicit Probe(std::string* l) : log(l) {}
  bool onKeyDown(QxString* text, int32_t key, int32_t mods) override {
    *log += "key " + std::string(qx::strings::text(text), static_cast<size_t>(qx::strings::length(text))) + " " +
            std::to_string(key) + " " + std::to_string(mods) + ";";
    // Only 'A' counts as handled, so a test can check both return paths.
    return key == 'A';
  }
  bool onMouseDown(int32_t x, int32_t, int32_t, int32_t clicks) override {
    *log += "down " + std::to_string(clicks) + ";";
    // With the host 100 wide, x below 60 covers the left part: 20 is captured and 90 is not.
    return x < 60;
  }
  void onGotFocus() override { *log += "got;"; }
  void onLostFocus() override { *log += "lost;"; }
  void onChange() override { *log += "change;"; }
  void closing() override { *log += "closing;"; }
};

// Self-drawn kind for the probes; the remaining fields are left null and false.
const qx::ui::PaneClass kProbeClass = {qx::platform::WidgetKind::SelfDrawn, nullptr, nullptr, nullptr, false};
const qx::ui::PaneClass kFieldClass = {qx::platform::WidgetKind::TextField, nullptr, nullptr, nullptr, false};

TEST_F(Panes, ADerivedPaneHearsTheNativeReportsInTheCodePage) {
  make({{kStaticText, at("Host")}});
  std::string log;
  Probe* p = Pane::make<Probe>(get("Host"), &kProbeClass, &log);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(controlFields(get("Host"))->pane, p);
  // Native reports come as UTF-8 with a byte length; "A" is 1 byte, and 'A' returns true.
  EXPECT_TRUE(p->keyDown("A", 1, 'A', 1));
  // The 2 UTF-8 bytes reach onKeyDown as the single code page byte 0xE9, logged with key 233; not
  // 'A', so false.
  EXPECT_FALSE(p->keyDown("\xC3\xA9", 2, 0xE9, 0));
  EXPECT_TRUE(p->mouseDown(20, 15, 0, 2));
  EXPECT_FALSE(p->mouseDown(90, 15, 0, 1));
  p->focusTaken();
  p->focusLost();
  p->changed();
  EXPECT_EQ(log, "key A 65 1;key \xE9 233 0;down 2;down 1;got;lost;change;");
  // After focusTaken then focusLost, the test expects the view to still name p as its focus pane.
  EXPECT_EQ(qx::ui::windowFields(w_)->view->focusPane, p);
  p->destroy();
}

TEST_F(Panes, ChildrenFollowTheirParentAndGoWithIt) {
  make({{kStaticText, at("Host")}});
  std::string log;
  Probe* parent = Pane::make<Probe>(get("Host"), &kProbeClass, &log);
  std::string childLog;
  Probe* child = parent->makeChild<Probe>(&kProbeClass, {12, 12, 30, 50}, &childLog);
  EXPECT_EQ(parent->firstChild(), child);
  EXPECT_EQ(child->control(), get("Host"));

  // Hiding and disabling the host control must reach the child, which has no control of its own.
  ControlVisibleSetter(get("Host"), 0, 0);
  controlEnabledSetter(get("Host"), 0, 0);
  EXPECT_FALSE(child->visible());
  EXPECT_FALSE(child->enabled());
  ControlVisibleSetter(get("Host"), 0, 1);
  controlEnabledSetter(get("Host"), 0, 1);
  EXPECT_TRUE(child->visible());
  EXPECT_TRUE(child->enabled());
  // kHide on the child alone leaves the parent shown.
  child->setState(qx::ui::kHide);
  EXPECT_FALSE(child->visible());
  EXPECT_TRUE(parent->visible()) << "a child's state stays its own";

  // Destroying the parent closes the child too, and clears the control's pane pointer.
  parent->destroy();
  EXPECT_EQ(childLog, "closing;");
  EXPECT_EQ(log, "closing;");
  EXPECT_EQ(controlFields(get("Host"))->pane, nullptr);
}

// Selections count characters on the native side and bytes of the code
// page in a String; text set or selected by the runtime reports nothing.
TEST_F(Panes, TextFieldsKeepTextAndSelectionInCharacters) {
  make({{kStaticText, at("Host")}});
  std::string log;
  Probe* host = Pane::make<Probe>(get("Host"), &kProbeClass, &log);
  Probe* f = host->makeChild<Probe>(&kFieldClass, {10, 10, 30, 110}, &log);
  qx::platform::NativeWidget* n = f->native();
  // 6 UTF-8 bytes but 5 characters: a, e acute, b, c, d.
  qx::platform::widgetSetText(n, "a\xC3\xA9" "bcd", 6);
  // Characters 1 to 3 cover e acute and b.
  qx::platform::widgetSetSelection(n, 1, 3);
  int32_t start = -1, end = -1;
  qx::platform::widgetSelection(n, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  // Replacing them gives a X Y c d; the caret lands after the insert, at character 3.
  qx::platform::widgetReplaceSelection(n, "XY", 2);
  EXPECT_EQ(str(f->text()), "aXYcd");
  qx::platform::widgetSelection(n, &start, &end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(log, "") << "changes made by the runtime are not reported";

  QxString* s = qx::strings::make("a\xE9z", 3);
  // In the single-byte code page 2 characters before byte 2 and 2 bytes in 2 characters; asking
  // for 9 characters stops at the String's 3 bytes.
  EXPECT_EQ(qx::ui::charsBefore(s, 2), 2);
  EXPECT_EQ(qx::ui::bytesOfChars(s, 2), 2);
  EXPECT_EQ(qx::ui::bytesOfChars(s, 9), 3);
  RuntimeUnlockString(s);
  host->destroy();
}

}  // namespace
