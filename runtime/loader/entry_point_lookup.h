// Finding runtime entry points by name: for the linker (the first row whose
// name matches without regard to ASCII case) and for plug-ins (through the
// entry-point name dictionary, in which a repeated name keeps its later row).
#pragma once

namespace qx::loader {

// The function of the first table row named `name` (ASCII case ignored), or
// null when no row carries it and it is none of the runtime's own entry
// points beyond the table.
void* findEntryPoint(const char* name);

// The resolver handed to plug-ins: looks the name up in the entry-point
// dictionary, built on first use; null when there is no such entry point.
void* resolveEntryPoint(const char* name);

}  // namespace qx::loader
