// A window's bindings: each entry of its definition names two of its
// controls (or parts of them) and a binding class whose object connects
// them once the panes exist.
#pragma once
#include "core/objects.h"
#include "core/stream_reader.h"

namespace qx::ui {

// Reads the bindings of a window definition and connects each; false when
// the definition ends early.
bool connectWindowBindings(qx::StreamReader& r, QxObject* window);

}  // namespace qx::ui
