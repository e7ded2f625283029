// rnd, RuntimeTicks, RuntimeMicroseconds and the Bitwise functions.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "core/bitwise.h"
#include "core/clock.h"
#include "core/random.h"

namespace {

// Draws 20000 values that must all lie in [0, 1); at most four may repeat, and the mean must fall
// within 0.02 of 0.5.
TEST(TicksRandomBitwise, RndStaysInTheHalfOpenUnitIntervalAndVaries) {
  std::set<double> seen;
  double sum = 0;
  const int n = 20000;
  for (int i = 0; i < n; i++) {
    double r = rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    seen.insert(r);
    sum += r;
  }
  EXPECT_GT(seen.size(), static_cast<size_t>(n - 5));
  EXPECT_NEAR(sum / n, 0.5, 0.02);
}

// ticksIn converts microseconds to sixtieths of a second by truncation: 16666 µs is still tick 0
// and 16667 µs is tick 1. The result wraps modulo 2^32, so the time of exactly 2^32 ticks (plus
// one microsecond to clear the truncation) reads 0 again.
TEST(TicksRandomBitwise, TicksAreSixtiethsOfASecondAndWrapModulo32Bits) {
  struct {
    int64_t micros;
    uint32_t ticks;
  } cases[] = {
      {0, 0},
      {16666, 0},
      {16667, 1},
      {1000000, 60},
      {3600ll * 1000000, 216000},
      {(int64_t{1} << 32) * 1000000 / 60 + 1, 0},      // 2^32 ticks: wrapped to 0
      {((int64_t{1} << 32) + 5) * 1000000 / 60 + 1, 5},  // and counting on
  };
  for (const auto& c : cases) EXPECT_EQ(qx::clock::ticksIn(c.micros), c.ticks) << c.micros;
  // the difference of two readings across the wrap, in Integer arithmetic
  uint32_t before = qx::clock::ticksIn(((int64_t{1} << 32) - 10) * 1000000 / 60 + 1);
  uint32_t after = qx::clock::ticksIn(((int64_t{1} << 32) + 20) * 1000000 / 60 + 1);
  EXPECT_EQ(static_cast<int32_t>(after - before), 30);
}

// Ticks must advance by at least 6 over the 120 ms sleep and by no more than the measured
// microseconds converted to ticks plus one, which keeps the two clocks in step.
TEST(TicksRandomBitwise, ClockReadingsAdvanceTogether) {
  double us0 = RuntimeMicroseconds();
  int32_t t0 = RuntimeTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  double us1 = RuntimeMicroseconds();
  int32_t t1 = RuntimeTicks();
  EXPECT_GE(us0, 0);
  EXPECT_GE(us1 - us0, 120000);
  EXPECT_GE(t1 - t0, 6);  // 120 ms is 7.2 ticks; allow for the tick boundaries
  EXPECT_LE(t1 - t0, static_cast<int32_t>((us1 - us0) * 60 / 1e6) + 1);
}

// INT32_MIN and -1 check that the sign bit takes part like any other bit; for example -1 xor 0x0F
// clears the low four bits, giving -16.
TEST(TicksRandomBitwise, BitwiseOperatorsOnAll32Bits) {
  EXPECT_EQ(BitwiseAnd(0x0F0F, 0x00FF), 0x000F);
  EXPECT_EQ(BitwiseOr(0x0F00, 0x00F0), 0x0FF0);
  EXPECT_EQ(BitwiseXor(-1, 0x0F), -16);
  EXPECT_EQ(BitwiseAnd(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(BitwiseOr(INT32_MIN, 1), INT32_MIN + 1);
  EXPECT_EQ(BitwiseXor(INT32_MIN, INT32_MAX), -1);
}

}  // namespace
