// rnd, RuntimeTicks, RuntimeMicroseconds and the Bitwise functions.
//
// Time is measured on the monotonic clock from the moment the runtime was
// loaded, so it never runs backwards when the wall clock is set. rnd draws
// from a SplitMix64 sequence (a Weyl counter through a 64-bit mixer) seeded
// once from both clocks; the counter is atomic, so threads that call rnd at
// the same time get different numbers.
#include "core/ticks_random_bitwise.h"

#include <atomic>
#include <chrono>

namespace qx::clk {
namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point gStart = Clock::now();

int64_t elapsedMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - gStart).count();
}

uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t seed() {
  uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t mono = static_cast<uint64_t>(Clock::now().time_since_epoch().count());
  return mix(wall ^ mix(mono));
}

std::atomic<uint64_t> gState{seed()};

}  // namespace

uint32_t ticksIn(int64_t microseconds) {
  return static_cast<uint32_t>(static_cast<uint64_t>(microseconds / 1000000 * 60 + microseconds % 1000000 * 60 / 1000000));
}

}  // namespace qx::clk

extern "C" {

double rnd() {
  uint64_t z = qx::clk::mix(qx::clk::gState.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed));
  return static_cast<double>(z >> 11) * 0x1.0p-53;  // 53 random bits: 0 <= result < 1
}

int32_t RuntimeTicks() { return static_cast<int32_t>(qx::clk::ticksIn(qx::clk::elapsedMicroseconds())); }

double RuntimeMicroseconds() { return static_cast<double>(qx::clk::elapsedMicroseconds()); }

int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }

}  // extern "C"
