// The exception unwinder: walks the saved-EBP chain of the raising thread,
// reads the call-site record behind each return address into compiled code
// and the frame record list behind the compiled function, releases what the
// frames hold and jumps into the first matching handler.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/objects.h"

namespace qx::unwind {

// Code whose call-site and frame records the unwinder may read: the
// application's code block (registered by the loader) and, in tests, hand
// written functions. A return address outside every range belongs to a
// runtime frame, which is passed over.
void addCodeRange(const void* begin, size_t bytes);
void clearCodeRanges();

// Whether a is the return address of a call in registered code that is
// followed by a call-site record (reads the code ranges only).
bool isCompiledCallSite(uintptr_t a);

// Collects the return addresses into registered code on the caller's
// frame chain, innermost first, at most max of them; returns how many. The
// walk reads what dispatch reads and stops where it stops.
int compiledReturns(uintptr_t* out, int max);

// A runtime frame that exceptions do not pass: the walk ends there as if
// the stack ended, so frames above it (those of a toolkit that calls the
// runtime back, which may lack frame pointers) are never read or skipped.
// 0 for none. Returns the barrier it replaces; per thread.
uintptr_t setBarrier(uintptr_t frame);

// Clean-up of a runtime frame that calls compiled code: when an exception
// passes the frame (no handler below it took the exception), run(data) is
// called before the walk goes on above it. Push on entry, with frame set to
// the function's own frame address, and pop on every normal exit; per thread.
struct Cleanup {
  uintptr_t frame;
  void (*run)(void* data);
  void* data;
  Cleanup* outer;
};
void pushCleanup(Cleanup* c);
void popCleanup(Cleanup* c);

// Walks the frames above the caller. When a handler of compiled code
// accepts x, stores x into that frame's exception slot (x's count goes
// with it) and jumps there: the call does not return. Returns when no
// handler took x; the frames passed have then been released.
void dispatch(QxObject* x);

// Whether the caller runs for a dispatch under way on its thread: a
// Destructor of an object that a frame being left released.
bool dispatching();

}  // namespace qx::unwind
