// The event loop: one step at a time (RuntimeShowModal runs single steps),
// idle work, periodic tasks and the quit paths of start-up.
#pragma once
#include <cstdint>

extern "C" {
void RuntimeBackgroundTask();
}

namespace qx::ui {

// One step: windows brought in line and shown, native events handled
// (waiting for them when nothing needs polling), periodic tasks run; with
// no window left the quit flag is set.
void loopStep();

// Periodic work: run when (now / 16) - lastRun >= period, in units of
// 1/16 of a tick count (wrap-safe).
using PeriodicTask = void (*)(void* data);
void addPeriodicTask(PeriodicTask task, void* data, uint32_t period);
void removePeriodicTask(PeriodicTask task, void* data);
// True when a task is due at that tick count (exposed for tests).
bool periodicDue(uint32_t nowTicks, uint32_t lastRun, uint32_t period);

}  // namespace qx::ui
