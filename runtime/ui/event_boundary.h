// The boundary between the toolkit's event handling and the runtime code
// that raises events: an exception that no compiled handler below the
// boundary takes ends the process as an unhandled one, instead of unwinding
// into the toolkit's frames. The object given stays alive for the call.
#pragma once
#include "core/objects.h"

namespace qx::ui {

using BoundaryCall = void (*)(void* data);
void atBoundary(QxObject* keepAlive, BoundaryCall call, void* data);

template <typename F>
void atBoundary(QxObject* keepAlive, F&& f) {
  atBoundary(keepAlive, [](void* d) { (*static_cast<F*>(d))(); }, &f);
}

}  // namespace qx::ui
