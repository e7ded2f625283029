// rnd draws from a SplitMix64 sequence (a Weyl counter through a 64-bit
// mixer) seeded once from both clocks; the counter is atomic, so threads
// that call rnd at the same time get different numbers.
#include "core/random.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace qx::random {
namespace {

uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t seed() {
  uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t mono = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return mix(wall ^ mix(mono));
}

std::atomic<uint64_t> gState{seed()};

}  // namespace
}  // namespace qx::random

extern "C" double rnd() {
  using namespace qx::random;
  uint64_t z = mix(gState.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed));
  return static_cast<double>(z >> 11) * 0x1.0p-53;  // 53 random bits: 0 <= result < 1
}
