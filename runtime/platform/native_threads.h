// System threads for the runtime's Thread class, and the wake-up that lets
// another thread end the main thread's wait for events.
#pragma once

namespace qx::platform {

// Starts entry(data) on a new detached system thread with a 1 MB stack
// above a guard area (kThreadGuardBytes);
// 0, or the system's error number when it refuses (entry is then never
// called): EAGAIN when no more threads or no more address space for stacks.
using ThreadEntry = void (*)(void* data);
int startThread(ThreadEntry entry, void* data);

// The read end of the wake-up pipe (made on the first call): it becomes
// readable after wakeMainThread, from any thread, until drainWakeUps.
int wakeUpDescriptor();
void wakeMainThread();
void drainWakeUps();

}  // namespace qx::platform
