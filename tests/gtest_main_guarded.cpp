// The main function of every GoogleTest program: as gtest_main, plus a guard
// against a test that ends the whole program early with status 0 (a runtime
// quit path calling exit, say), which would otherwise pass unnoticed with
// the remaining tests never run. Every run happens inside a scratch folder of
// its own (see scratch_folder.h), wherever the program was started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scratch_folder.h"
#include "test_environment.h"

namespace {

pid_t gMainPid = 0;
bool gFinished = false;

void endedEarly() {
  // Death-test children end through exit() on purpose.
  if (gFinished || getpid() != gMainPid) return;
  std::fprintf(stderr, "\nFAILED: the test program ended before all its tests had run\n");
  qx::test::reportKeptFolders();
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  bool deathTestChild = false;
  for (int i = 1; i < argc; i++)
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) deathTestChild = true;
  // Death-test children re-enter the folder their parent recorded.
  qx::test::fillTestEnvironment();
  if (!deathTestChild) qx::test::enterRunFolder();
  ::testing::InitGoogleTest(&argc, argv);
  qx::test::watchScratchFolders();
  gMainPid = getpid();
  if (!deathTestChild) std::atexit(endedEarly);
  int result = RUN_ALL_TESTS();
  gFinished = true;
  return result;
}
