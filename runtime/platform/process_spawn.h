// Starting another program: found on PATH, given its arguments as they
// stand (no shell ever sees them), detached from the runtime. The child is
// reaped when it ends, so none lingers as a zombie.
#pragma once
#include <cstdint>

namespace qx::platform {

// Starts program with the null-terminated argument list (argv[0] is the
// program's name as it sees it). True when the program was started; false
// when it cannot be found or started.
bool spawnDetached(const char* program, const char* const* argv);

}  // namespace qx::platform
