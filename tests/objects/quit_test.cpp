// The quit paths: windows may refuse, a quit already under way does
// nothing, the application's Close handler runs before the windows close.
#include <gtest/gtest.h>

#include <string>

#include "core/class_descriptor.h"
#include "image_builder.h"
#include "loader/startup.h"
#include "loader/startup_hooks.h"

namespace {

std::string gLog;
bool gRefuse = false;
bool gQuitFromCancelClose = false;

}  // namespace

// This suite stands in for the window layer.
namespace qx::hooks {

bool windowsAgreeToClose() {
  gLog += "asked ";
  if (gQuitFromCancelClose) ApplicationQuit();  // a handler quitting again
  return !gRefuse;
}

void closeAllWindows() { gLog += "closed "; }

}  // namespace qx::hooks

namespace {

TEST(Quit, RefusalKeepsRunningAndQuitWithinTheCheckDoesNothing) {
  qxtest::ensureRuntimeClasses();
  gLog.clear();
  gRefuse = true;
  ApplicationQuit();  // returns: a window refused
  EXPECT_EQ(gLog, "asked ");
  gQuitFromCancelClose = true;
  gRefuse = false;
  gLog.clear();
  EXPECT_TRUE(qx::startup::quitCheck());
  EXPECT_EQ(gLog, "asked closed ");
  gQuitFromCancelClose = false;
}

TEST(Quit, ApplicationQuitClosesTheWindowsAndEndsSilently) {
  gRefuse = false;
  auto quit = [] {
    ApplicationQuit();
    std::fprintf(stderr, "still running\n");
  };
  EXPECT_EXIT(quit(), ::testing::ExitedWithCode(0), "^$");
  gLog.clear();
  EXPECT_TRUE(qx::startup::quitCheck());
  EXPECT_EQ(gLog, "asked closed ");
}

}  // namespace
