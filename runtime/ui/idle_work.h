// The idle work of the event loop, run after the native events of every
// step: deferred actions, file-descriptor watches and timed services (the
// Timers). The loop asks how long it may wait before some of it falls due.
#pragma once
#include <cstdint>

namespace qx::ui {

using IdleAction = void (*)(void* data);

// Runs action(data) once at the next idle step, after the actions deferred
// before it.
void deferAction(IdleAction action, void* data);

// Runs ready(data) at the idle step after fd became readable, as long as
// the watch lasts. Watching an fd again replaces its watch.
void watchDescriptor(int fd, IdleAction ready, void* data);
void unwatchDescriptor(int fd);
// The same for writability.
void watchDescriptorWritable(int fd, IdleAction ready, void* data);
void unwatchDescriptorWritable(int fd);

// Other threads hand work to the main thread: postToMainThread may be
// called from any thread once the main thread has called listenForPosts;
// action(data) then runs on the main thread at its next idle step.
void listenForPosts();
void postToMainThread(IdleAction action, void* data);

// A timed service runs at every idle step whose tick count differs from
// the one of its previous run, with that tick count; it answers the
// milliseconds until it wants to run again (negative: not until something
// else happens).
using TimedService = int32_t (*)(uint32_t now);
void addTimedService(TimedService service);
void removeTimedService(TimedService service);

// One idle step: the deferred actions (also those they defer), the ready
// descriptors, then the timed services.
void runIdleWork();
// How long the next wait may block, in milliseconds: 0 when work is
// waiting, negative when nothing is due until an event arrives.
int32_t idleWaitLimit();

}  // namespace qx::ui
