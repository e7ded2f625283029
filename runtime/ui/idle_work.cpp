// Idle work. Every list is walked over a copy, so an action may defer,
// watch, unwatch or remove entries (itself included) while it runs.
#include "ui/idle_work.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/native_threads.h"
#include "platform/native_ui.h"

namespace qx::ui {
namespace {

// Each entry is one action with its data, and gDeferred runs them in the order they were queued.
struct Deferred {
  IdleAction action;
  void* data;
};
std::deque<Deferred> gDeferred;

// The platform callback only sets pending, and the action itself runs later from runIdleWork.
// Within one list there is at most one watch per fd, because watch() replaces an existing entry.
struct Watch {
  int fd;
  IdleAction ready;
  void* data;
  bool pending;
};
// Readability and writability watches.
std::vector<Watch> gWatches, gWriteWatches;

// Actions posted by other threads, run on the main thread at its next idle
// step; the wake-up pipe ends the main thread's wait.
std::mutex gPostedLock;
std::deque<Deferred> gPosted;
bool gWakeWatched = false;

// ran stays false until the first run, so a newly added service makes idleWaitLimit answer 0. due
// is meaningful only while waits is true.
struct Timed {
  TimedService service;
  uint32_t lastRun;
  uint32_t due;  // lastRun + its answer
  bool waits;    // it answered a time at all
  bool ran;
};
std::vector<Timed> gTimed;

Watch* findWatch(std::vector<Watch>& watches, int fd) {
  for (Watch& w : watches)
    if (w.fd == fd) return &w;
  return nullptr;
}

// This only marks the watch, so readiness of an fd that is no longer in the list is ignored.
void descriptorReady(int fd, void*) {
  if (Watch* w = findWatch(gWatches, fd)) w->pending = true;
}

void descriptorWritable(int fd, void*) {
  if (Watch* w = findWatch(gWriteWatches, fd)) w->pending = true;
}

void rewatch(int fd, bool writable) {
  if (writable) platform::watchFdWritable(fd, descriptorWritable, nullptr);
  else platform::watchFd(fd, descriptorReady, nullptr);
}

// The loop runs until the queue is empty rather than over a snapshot, so actions deferred by a
// running action still run in this step. The entry is copied before pop_front because popping
// invalidates front().
void runDeferred() {
  while (!gDeferred.empty()) {
    Deferred d = gDeferred.front();
    gDeferred.pop_front();
    d.action(d.data);
  }
}

// First every pending watch is collected and cleared, then the actions run. Each fd is looked up
// again before its action runs, because an earlier action may have unwatched or replaced it, or
// grown the vector.
void runReadyDescriptors(std::vector<Watch>& watches, bool writable) {
  std::vector<Watch> ready;
  for (Watch& w : watches)
    if (w.pending) {
      w.pending = false;
      ready.push_back(w);
    }
  for (const Watch& r : ready) {
    Watch* w = findWatch(watches, r.fd);
    if (!w || w->ready != r.ready || w->data != r.data) continue;  // unwatched meanwhile
    r.ready(r.data);
    // The fd is looked up once more because ready() may have changed the list. It is re-registered
    // only while it is still watched and not already marked again.
    w = findWatch(watches, r.fd);
    if (w && !w->pending) rewatch(r.fd, writable);
  }
}

// The wake-ups are drained first. The queue is then swapped out under the lock, so actions run
// without holding it, and anything they post waits for the next wake-up.
void runPosted(void*) {
  platform::drainWakeUps();
  std::deque<Deferred> posted;
  {
    std::lock_guard<std::mutex> guard(gPostedLock);
    posted.swap(gPosted);
  }
  for (const Deferred& d : posted) d.action(d.data);
}

// Replacing a watch resets pending, so readiness noticed for the old watch does not run the new
// action.
void watch(std::vector<Watch>& watches, int fd, IdleAction ready, void* data, bool writable) {
  if (Watch* w = findWatch(watches, fd)) *w = {fd, ready, data, false};
  else watches.push_back({fd, ready, data, false});
  rewatch(fd, writable);
}

void unwatch(std::vector<Watch>& watches, int fd) {
  watches.erase(std::remove_if(watches.begin(), watches.end(), [fd](const Watch& w) { return w.fd == fd; }),
                watches.end());
}

// Services are collected first and each one is found again before and after its call, since a
// service may remove or add services. For example, with wants 50 at now 1000, due becomes 1050.
// With wants -1, waits is false and due is never read.
void runTimedServices() {
  uint32_t now = platform::tickCount();
  std::vector<TimedService> due;
  for (const Timed& t : gTimed)
    if (!t.ran || t.lastRun != now) due.push_back(t.service);
  for (TimedService s : due) {
    auto it = std::find_if(gTimed.begin(), gTimed.end(), [s](const Timed& t) { return t.service == s; });
    if (it == gTimed.end()) continue;
    it->lastRun = now;
    it->ran = true;
    int32_t wants = s(now);
    it = std::find_if(gTimed.begin(), gTimed.end(), [s](const Timed& t) { return t.service == s; });
    if (it == gTimed.end()) continue;
    it->waits = wants >= 0;
    it->due = now + static_cast<uint32_t>(wants);
  }
}

}  // namespace

void deferAction(IdleAction action, void* data) { gDeferred.push_back({action, data}); }

void watchDescriptor(int fd, IdleAction ready, void* data) { watch(gWatches, fd, ready, data, false); }

// The platform watch is dropped before the entry, so a callback cannot mark it afterwards.
void unwatchDescriptor(int fd) {
  platform::unwatchFd(fd);
  unwatch(gWatches, fd);
}

void watchDescriptorWritable(int fd, IdleAction ready, void* data) { watch(gWriteWatches, fd, ready, data, true); }

void unwatchDescriptorWritable(int fd) {
  platform::unwatchFdWritable(fd);
  unwatch(gWriteWatches, fd);
}

// Only the first call registers the wake-up descriptor, and later calls do nothing.
void listenForPosts() {
  if (gWakeWatched) return;
  gWakeWatched = true;
  watchDescriptor(platform::wakeUpDescriptor(), runPosted, nullptr);
}

// The lock guards only gPosted, and the main thread is woken after the lock is released.
void postToMainThread(IdleAction action, void* data) {
  {
    std::lock_guard<std::mutex> guard(gPostedLock);
    gPosted.push_back({action, data});
  }
  platform::wakeMainThread();
}

// Removing the service first keeps a single entry per service. Adding it again resets ran, so it
// runs at the next idle step.
void addTimedService(TimedService service) {
  removeTimedService(service);
  gTimed.push_back({service, 0, 0, false, false});
}

void removeTimedService(TimedService service) {
  gTimed.erase(std::remove_if(gTimed.begin(), gTimed.end(), [service](const Timed& t) { return t.service == service; }),
               gTimed.end());
}

void runIdleWork() {
  runDeferred();
  runReadyDescriptors(gWatches, false);
  runReadyDescriptors(gWriteWatches, true);
  runTimedServices();
}

// The answer is 0 when any action is deferred, any watch is pending or any service has never run.
// Otherwise it is the smallest time left among services that wait, or -1 when none do. For
// example, due 1030 at now 1040 gives a negative difference, which is clamped to 0.
int32_t idleWaitLimit() {
  if (!gDeferred.empty()) return 0;
  for (const auto* watches : {&gWatches, &gWriteWatches})
    for (const Watch& w : *watches)
      if (w.pending) return 0;
  uint32_t now = platform::tickCount();
  int32_t limit = -1;
  for (const Timed& t : gTimed) {
    if (!t.ran) return 0;
    if (!t.waits) continue;
    int32_t left = std::max<int32_t>(0, static_cast<int32_t>(t.due - now));  // wrap-safe
    if (limit < 0 || left < limit) limit = left;
  }
  return limit;
}

}  // namespace qx::ui
