// System threads for the runtime's Thread class, and the wake-up that lets
// another thread end the main thread's wait for events.
#pragma once

namespace qx::platform {

// Starts entry(data) on a new detached system thread with a 1 MB stack
// above a guard area (kThreadGuardBytes);
// false when the system refuses (entry is then never called).
using ThreadEntry = void (*)(void* data);
bool startThread(ThreadEntry entry, void* data);

// The read end of the wake-up pipe (made on the first call): it becomes
// readable after wakeMainThread, from any thread, until drainWakeUps.
int wakeUpDescriptor();
void wakeMainThread();
void drainWakeUps();

}  // namespace qx::platform
