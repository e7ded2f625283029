// The clock, random-number and bitwise entry points that have no class of
// their own: rnd, RuntimeTicks, RuntimeMicroseconds, BitwiseAnd/Or/Xor.
#pragma once
#include <cstdint>

namespace qx::clk {

// Ticks (1/60 s) in an elapsed time, modulo 2^32: a tick count read as an
// Integer wraps after about 828 days of running, and the difference of two
// readings stays right across the wrap.
uint32_t ticksIn(int64_t microseconds);

}  // namespace qx::clk

extern "C" {
double rnd();                     // pseudo-random Double in [0, 1)
int32_t RuntimeTicks();           // ticks of 1/60 s since the runtime started, wrapping
double RuntimeMicroseconds();     // microseconds since the runtime started
int32_t BitwiseAnd(int32_t a, int32_t b);
int32_t BitwiseOr(int32_t a, int32_t b);
int32_t BitwiseXor(int32_t a, int32_t b);
}
