// Facts about the system the runtime runs on, for the System object.
#pragma once
#include <cstdint>

namespace qx::platform {

// The kernel's release numbers (0 where the release names none).
void kernelVersion(int32_t* major, int32_t* minor, int32_t* patch);
// Physical memory in bytes, 0 when unknown.
int64_t physicalMemory();

}  // namespace qx::platform
