// Calendar arithmetic on the Date value: a count of 100-nanosecond ticks
// since 1601-01-01 00:00 of local time, with no time zone. Proleptic
// Gregorian calendar.
#pragma once
#include <cstdint>

#include "platform/local_time.h"

namespace qx::dates {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// The largest value: 9999-12-31 23:59:59.9999999.
constexpr int64_t kMaxTicks = 2650467743999999999;

int64_t ticksFromCivil(const platform::CivilTime& c);
platform::CivilTime civilFromTicks(int64_t ticks);
// 0 for Sunday ... 6 for Saturday.
int32_t weekday(int64_t ticks);
// 0-based day of the year.
int32_t dayOfYear(int64_t ticks);

}  // namespace qx::dates
