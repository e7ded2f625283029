// System threads over POSIX threads, and the wake-up pipe.
#include "platform/native_threads.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <mutex>

#include "platform/stack_overflow.h"

namespace qx::platform {
namespace {

// Every thread that startThread makes gets this stack: 1u << 20 is 1,048,576 bytes.
constexpr size_t kStackBytes = 1u << 20;

// Carries the entry and its argument through pthread_create's single pointer; it is made on the
// heap by startThread and freed by threadMain.
struct Start {
  ThreadEntry entry;
  void* data;
};

void* threadMain(void* p) {
  // The record is copied and freed before the entry runs, so it is released even when the entry
  // never returns.
  Start s = *static_cast<Start*>(p);
  delete static_cast<Start*>(p);
  s.entry(s.data);
  return nullptr;
}

std::once_flag gPipeOnce;
int gPipe[2] = {-1, -1};

void makePipe() {
  if (pipe(gPipe) != 0) return;
  for (int fd : gPipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

int startThread(ThreadEntry entry, void* data) {
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr)) return rc;
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_attr_setguardsize(&attr, kThreadGuardBytes);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto* s = new Start{entry, data};
  pthread_t t;
  int rc = pthread_create(&t, &attr, threadMain, s);
  pthread_attr_destroy(&attr);
  // A refused pthread_create never runs threadMain, so the record is freed here; otherwise the new
  // thread frees it.
  if (rc != 0) delete s;
  return rc;
}

int wakeUpDescriptor() {
  // call_once makes the pipe on the first of these calls, from whichever thread makes it.
  std::call_once(gPipeOnce, makePipe);
  return gPipe[0];
}

void wakeMainThread() {
  std::call_once(gPipeOnce, makePipe);
  char b = 1;
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &b, 1);  // a full pipe already wakes
}

void drainWakeUps() {
  char buf[64];
  // Reads 64 bytes at a time until the non-blocking end is empty, so any number of pending
  // wake-ups is cleared; before the pipe exists gPipe[0] is -1 and nothing is read.
  while (gPipe[0] >= 0 && read(gPipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace qx::platform
