// The event loop's idle work: deferred actions run once and in order, also
// those deferred while they run; a readable descriptor ends a wait that
// would block forever and its action runs at the idle step; timed services
// set how long the loop may block, and one that removes itself is safe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/native_ui.h"
#include "ui/idle_work.h"

using namespace qx::ui;

namespace {

std::vector<std::string> gRan;

void note(void* text) { gRan.push_back(static_cast<const char*>(text)); }
void deferAnother(void*) {
  gRan.push_back("first");
  deferAction(note, const_cast<char*>("deferred by first"));
}

TEST(IdleWork, DeferredActionsRunOnceInOrderWithThoseTheyDefer) {
  gRan.clear();
  deferAction(deferAnother, nullptr);
  deferAction(note, const_cast<char*>("second"));
  EXPECT_EQ(idleWaitLimit(), 0);  // work is waiting: the loop must not block
  runIdleWork();
  EXPECT_EQ(gRan, (std::vector<std::string>{"first", "second", "deferred by first"}));
  runIdleWork();
  EXPECT_EQ(gRan.size(), 3u);
}

int gPipe[2];
int gReads = 0;
void readOne(void*) {
  char c;
  if (read(gPipe[0], &c, 1) == 1) gReads++;
}

// Waits without a time limit until the reads reach n; other events may end
// a wait first, but a readable pipe always ends it.
void waitForReads(int n) {
  for (int i = 0; i < 1000 && gReads < n; i++) {
    qx::platform::waitEvents(-1);
    runIdleWork();
  }
}

TEST(IdleWork, AReadableDescriptorEndsTheWaitAndItsActionRuns) {
  ASSERT_TRUE(qx::platform::displayOpen());
  ASSERT_EQ(pipe(gPipe), 0);
  gReads = 0;
  watchDescriptor(gPipe[0], readOne, nullptr);
  ASSERT_EQ(write(gPipe[1], "ab", 2), 2);
  waitForReads(1);
  EXPECT_EQ(gReads, 1);  // one byte per readiness
  waitForReads(2);       // the watch was armed again: the second byte
  EXPECT_EQ(gReads, 2);
  unwatchDescriptor(gPipe[0]);
  ASSERT_EQ(write(gPipe[1], "c", 1), 1);
  qx::platform::waitEvents(0);
  runIdleWork();
  EXPECT_EQ(gReads, 2);  // no longer watched
  close(gPipe[0]);
  close(gPipe[1]);
}

int gServiceRuns = 0;
int32_t everyFiveSeconds(uint32_t) {
  gServiceRuns++;
  return 5000;
}
int32_t removesItself(uint32_t) {
  gServiceRuns++;
  removeTimedService(removesItself);
  return 0;
}

TEST(IdleWork, TimedServicesLimitTheWaitAndMayRemoveThemselves) {
  gServiceRuns = 0;
  EXPECT_LT(idleWaitLimit(), 0);  // nothing at all: block until an event
  addTimedService(everyFiveSeconds);
  EXPECT_EQ(idleWaitLimit(), 0);  // not run yet
  runIdleWork();
  EXPECT_EQ(gServiceRuns, 1);
  int32_t limit = idleWaitLimit();
  EXPECT_GT(limit, 4000);
  EXPECT_LE(limit, 5000);
  addTimedService(removesItself);
  runIdleWork();
  runIdleWork();
  EXPECT_LE(gServiceRuns, 4);  // removesItself ran once; everyFiveSeconds at most at two more ticks
  removeTimedService(everyFiveSeconds);
  EXPECT_LT(idleWaitLimit(), 0);
}

}  // namespace
