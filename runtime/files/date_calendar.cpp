// Days from civil dates and back (the era-based algorithm, exact for every
// Gregorian date), and the fields derived from them.
#include "files/date_calendar.h"

namespace qx::dates {
namespace {

// Days since 1970-01-01 of a Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counting years from March puts the leap day last, so January and February join the year
  // before.
  y -= m <= 2;
  // Floor division, so negative years fall into the era below.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Days since 1 March. (153 * months-since-March + 2) / 5 gives 0 for March, 31 for April and 306
  // for January.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01. Example for 1970-01-01: y is
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int32_t* y, int32_t* m, int32_t* d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Removes the leap days so that yoe comes out in 0..399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March, 0..11, before it is shifted back to January-based below.
  int64_t mp = (5 * doy + 2) / 153;
  *d = int32_t(doy - (153 * mp + 2) / 5 + 1);
  *m = int32_t(mp < 10 ? mp + 3 : mp - 9);
  *y = int32_t(yoe + era * 400 + (*m <= 2));
}

// 1601-01-01 is day -134774 counted from 1970; the value is computed when the program's statics
// are initialized.
const int64_t kDays1601 = daysFromCivil(1601, 1, 1);

// Truncating division acts as a floor only for ticks from 0 upward.
int64_t dayNumber(int64_t ticks) { return ticks / kTicksPerDay; }  // days since 1601-01-01

}  // namespace

int64_t ticksFromCivil(const platform::CivilTime& c) {
  int64_t days = daysFromCivil(c.year, c.month, c.day) - kDays1601;
  int64_t seconds = days * 86400 + int64_t(c.hour) * 3600 + int64_t(c.minute) * 60 + c.second;
  // Nanoseconds below one tick are dropped. No field is range-checked.
  return seconds * kTicksPerSecond + c.nanoseconds / 100;
}

platform::CivilTime civilFromTicks(int64_t ticks) {
  platform::CivilTime c{};
  civilFromDays(dayNumber(ticks) + kDays1601, &c.year, &c.month, &c.day);
  int64_t rest = ticks % kTicksPerDay;
  c.hour = int32_t(rest / (3600 * kTicksPerSecond));
  c.minute = int32_t(rest / (60 * kTicksPerSecond) % 60);
  c.second = int32_t(rest / kTicksPerSecond % 60);
  // The nanoseconds always come out as a multiple of 100.
  c.nanoseconds = int32_t(rest % kTicksPerSecond * 100);
  return c;
}

// 1601-01-01 was a Monday.
int32_t weekday(int64_t ticks) { return int32_t((dayNumber(ticks) + 1) % 7); }

int32_t dayOfYear(int64_t ticks) {
  platform::CivilTime c = civilFromTicks(ticks);
  // 0 for 1 January.
  return int32_t(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1));
}

}  // namespace qx::dates
