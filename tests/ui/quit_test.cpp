// The quit paths over real windows: a window's CancelClose may refuse, a
// quit asked for while the quit check runs does nothing, and a quit that
// nobody refuses closes the windows and ends the process silently.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/application_state.h"
#include "core/objects.h"
#include "loader/startup.h"
#include "ui/window_builder.h"
#include "ui/window_entry_points.h"
#include "ui/window_object.h"
#include "ui/window_view.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

int32_t gAnswer = 0;  // what CancelClose returns

extern "C" int32_t cancelCloseAnswers(QxObject*) {
  log().push_back("CancelClose");
  return gAnswer;
}
extern "C" int32_t cancelCloseQuitsAgain(QxObject*) {
  log().push_back("CancelClose quits");
  ApplicationQuit();  // a quit is under way: returns at once
  log().push_back("returned");
  return 0;
}
extern "C" void quitLogClose(QxObject*) { log().push_back("Close"); }

class Quit : public ::testing::Test {
 protected:
  void SetUp() override {
    resetClasses();
    log().clear();
  }
  QxObject* make(void* cancelClose) {
    int32_t window = addClass("Window", {{"CancelClose", cancelClose}, {"Close", (void*)quitLogClose}});
    auto d = definition(window, {{"Visible", "False"}}, {});
    return RuntimeCreateWindow(d.data(), nullptr);
  }
};

TEST_F(Quit, ARefusingWindowKeepsTheApplicationRunning) {
  gAnswer = 1;
  QxObject* w = make((void*)cancelCloseAnswers);
  ASSERT_NE(w, nullptr);
  ApplicationQuit();  // returns: the window refused
  EXPECT_NE(qx::ui::windowFields(w)->view, nullptr);
  EXPECT_EQ(log(), (std::vector<std::string>{"CancelClose"}));
  gAnswer = 0;
  qx::ui::windowFields(w)->view->close();
  RuntimeUnlockObject(w);
}

TEST_F(Quit, AQuitWithinTheQuitCheckDoesNothing) {
  QxObject* w = make((void*)cancelCloseQuitsAgain);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(qx::application::quitCheck());
  EXPECT_EQ(qx::ui::windowFields(w)->view, nullptr) << "the check closed the window";
  EXPECT_EQ(log(), (std::vector<std::string>{"CancelClose quits", "returned", "Close"}));
  RuntimeUnlockObject(w);
}

TEST_F(Quit, ApplicationQuitClosesTheWindowsAndEndsSilently) {
  gAnswer = 0;
  QxObject* w = make((void*)cancelCloseAnswers);
  ASSERT_NE(w, nullptr);
  auto quit = [] {
    ApplicationQuit();
    std::fprintf(stderr, "still running\n");
  };
  EXPECT_EXIT(quit(), ::testing::ExitedWithCode(0), "^$");
  EXPECT_NE(qx::ui::windowFields(w)->view, nullptr) << "only the child process quit";
  qx::ui::windowFields(w)->view->close();
  RuntimeUnlockObject(w);
}

}  // namespace
