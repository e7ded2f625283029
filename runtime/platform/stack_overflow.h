// A thread that runs out of stack: the fault in the guard area below its
// stack is taken on an alternate signal stack, and the thread goes on at a
// frame of its own chain that still has room, in a function the runtime
// names (which raises an exception there). Faults elsewhere crash as before.
#pragma once
#include <cstdint>

namespace qx::platform {

// Picks the frame at which a thread whose stack [low, high) ran out goes on,
// from the saved-EBP chain starting at ebp and the words above esp; 0 when
// none will do. Called inside the signal handler: reads memory only.
using OverflowFrameChooser = uintptr_t (*)(uintptr_t ebp, uintptr_t esp, uintptr_t low, uintptr_t high);

// What the handler does, set once before any thread is armed. resume is
// entered as if the chosen frame's function had called it, with its stack
// just below that frame; when no frame will do, the handler writes message
// on stderr and ends the process with exitStatus.
void setOverflowHandling(OverflowFrameChooser choose, void (*resume)(), const char* message, int exitStatus);

// Gives the calling thread an alternate signal stack and installs the
// handler (once per process); false when the system refuses. A thread that
// was armed is disarmed before it ends.
bool armThreadForOverflow(uintptr_t low, uintptr_t high);
void disarmThreadForOverflow();

// Guard area kept below the stacks of the runtime's threads, so that a
// large frame cannot step over it.
constexpr unsigned kThreadGuardBytes = 64 * 1024;

}  // namespace qx::platform
