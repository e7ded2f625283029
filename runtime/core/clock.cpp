// RuntimeTicks and RuntimeMicroseconds. Time is measured on the monotonic
// clock from the moment the runtime was loaded, so it never runs backwards
// when the wall clock is set.
#include "core/clock.h"

#include <chrono>

namespace qx::clock {
namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point gStart = Clock::now();

int64_t elapsedMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - gStart).count();
}

}  // namespace

uint32_t ticksIn(int64_t microseconds) {
  return static_cast<uint32_t>(static_cast<uint64_t>(microseconds / 1000000 * 60 + microseconds % 1000000 * 60 / 1000000));
}

}  // namespace qx::clock

extern "C" int32_t RuntimeTicks() {
  return static_cast<int32_t>(qx::clock::ticksIn(qx::clock::elapsedMicroseconds()));
}

extern "C" double RuntimeMicroseconds() { return static_cast<double>(qx::clock::elapsedMicroseconds()); }
