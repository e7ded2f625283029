// The runtime's clock: RuntimeTicks and RuntimeMicroseconds.
#pragma once
#include <cstdint>

namespace qx::clock {

// Ticks (1/60 s) in an elapsed time, modulo 2^32: a tick count read as an
// Integer wraps after about 828 days of running, and the difference of two
// readings stays right across the wrap.
uint32_t ticksIn(int64_t microseconds);

}  // namespace qx::clock

extern "C" {
int32_t RuntimeTicks();           // ticks of 1/60 s since the runtime started, wrapping
double RuntimeMicroseconds();     // microseconds since the runtime started
}
