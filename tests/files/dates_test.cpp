// Dates: calendar arithmetic over the whole range, the fields and texts of
// Date objects, and TotalSeconds at and beyond the ends of the range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/runtime_classes.h"
#include "files/date_calendar.h"
#include "files/date_object.h"

extern "C" {
// Selectors follow the order used in FieldsOfKnownDays: 0 to 5 are year, month, day, hour, minute
// and second, then 6 day of week, 7 day of year and 8 week of year. The TotalSeconds accessors
// ignore their selector.
int32_t dateFieldGetter(QxObject* date, int32_t selector);
void dateFieldSetter(QxObject* date, int32_t selector, int32_t v);
QxString* dateStringGetter(QxObject* date, int32_t selector);
double dateTotalSecondsGetter(QxObject* date, int32_t);
void dateTotalSecondsSetter(QxObject* date, int32_t, double seconds);
}

namespace {

// Every test gets a fresh Date object, which TearDown releases.
class Dates : public ::testing::Test {
 protected:
  // Runs once, before any test creates an object, so the runtime classes exist when SetUp asks for
  // the Date class.
  static void SetUpTestSuite() {
    setenv("LC_ALL", "C", 1);  // before the first text: the locale is made once
    qx::runtime_classes::buildAll();
  }
  void SetUp() override { date_ = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Date)); }
  void TearDown() override { qx::objects::release(date_); }
  // Sets the date by converting civil fields to ticks. The last civil field is always 0.
  void set(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0) {
    qx::dates::setValue(date_, qx::dates::ticksFromCivil({y, mo, d, h, mi, s, 0}));
  }
  // The text is copied by its length before the string is unlocked.
  std::string text(int32_t selector) {
    QxString* s = dateStringGetter(date_, selector);
    std::string t(qx::strings::text(s), size_t(qx::strings::length(s)));
    RuntimeUnlockString(s);
    return t;
  }
  QxObject* date_ = nullptr;
};

// 146097 is the number of days in 400 Gregorian years, so the loop covers four full centuries plus
// 400 days. Day 0 of the tick count is 1 January 1601, and 109207 days later is 1 January 1900
// (299 years of 365 days, plus 72 leap days). The extra 12345 ticks give each day a time past
// midnight. The loop stops at the first failure so that one fault does not flood the log.
TEST_F(Dates, CalendarRoundTripsEveryDayOfFourCenturies) {
  for (int64_t day = 0; day < 146097 * 1 + 400; day += 1) {
    int64_t t = qx::dates::kTicksPerDay * (day + 109207) + 12345;  // from 1900 on
    EXPECT_EQ(qx::dates::ticksFromCivil(qx::dates::civilFromTicks(t)), t) << day;
    if (HasFailure()) break;
  }
}

// Day of week counts Sunday as 1: Saturday 1 January 2000 is 7. Week of year starts its weeks on
// Sunday, and week 1 holds 1 January, so Sunday 2 January 2000 begins week 2 and 31 December 2000
// falls in week 54.
TEST_F(Dates, FieldsOfKnownDays) {
  struct Case {
    int32_t y, m, d;
    int32_t dayOfWeek, dayOfYear, weekOfYear;
  };
  const Case cases[] = {
      {2000, 1, 1, 7, 1, 1},     {2000, 1, 2, 1, 2, 2},   {2000, 12, 31, 1, 366, 54},
      {1904, 1, 1, 6, 1, 1},     {1601, 1, 1, 2, 1, 1},   {2024, 3, 1, 6, 61, 9},
      {9999, 12, 31, 6, 365, 53}, {1900, 3, 1, 5, 60, 9},
  };
  for (const Case& c : cases) {
    set(c.y, c.m, c.d, 13, 5, 9);
    int32_t want[9] = {c.y, c.m, c.d, 13, 5, 9, c.dayOfWeek, c.dayOfYear, c.weekOfYear};
    for (int32_t k = 0; k < 9; k++) EXPECT_EQ(dateFieldGetter(date_, k), want[k]) << c.y << "-" << c.m << "-" << c.d << " field " << k;
  }
  // Selectors outside 0 to 8 read as 0.
  EXPECT_EQ(dateFieldGetter(date_, 9), 0);
  EXPECT_EQ(dateFieldGetter(date_, -1), 0);
}

// TotalSeconds is 0 at midnight on 1 January 1904, and fractions of a second are kept. Values
// before 1601 or after 9999 are clamped to those years.
TEST_F(Dates, TotalSecondsCountFrom1904AndStopAtTheEndsOfTheRange) {
  set(1904, 1, 1);
  EXPECT_EQ(dateTotalSecondsGetter(date_, 0), 0.0);
  dateTotalSecondsSetter(date_, 0, 86400);
  EXPECT_EQ(dateFieldGetter(date_, 0), 1904);
  EXPECT_EQ(dateFieldGetter(date_, 2), 2);
  EXPECT_EQ(dateFieldGetter(date_, 3), 0);
  dateTotalSecondsSetter(date_, 0, 0.25);
  EXPECT_DOUBLE_EQ(dateTotalSecondsGetter(date_, 0), 0.25);
  dateTotalSecondsSetter(date_, 0, -1e13);  // long before 1601
  EXPECT_EQ(dateFieldGetter(date_, 0), 1601);
  dateTotalSecondsSetter(date_, 0, 1e300);
  EXPECT_EQ(dateFieldGetter(date_, 0), 9999);
}

// A Date that was never set takes the current time on its first read. Later reads return that same
// value and do not move with the clock.
TEST_F(Dates, AnUnsetDateTakesTheTimeOnceAndKeepsIt) {
  int32_t year = dateFieldGetter(date_, 0);
  EXPECT_GE(year, 2024);
  double first = dateTotalSecondsGetter(date_, 0);
  EXPECT_EQ(dateTotalSecondsGetter(date_, 0), first);
}

// The day stays at 31 when the month rolls over to January 2001. Only the day then overflows, to 1
// February.
TEST_F(Dates, FieldAssignmentsCarryOver) {
  set(2000, 1, 31, 10, 0, 0);
  dateFieldSetter(date_, 1, 13);  // month 13: January of the next year
  EXPECT_EQ(dateFieldGetter(date_, 0), 2001);
  EXPECT_EQ(dateFieldGetter(date_, 1), 1);
  dateFieldSetter(date_, 2, 32);  // 32 January: 1 February
  EXPECT_EQ(dateFieldGetter(date_, 1), 2);
  EXPECT_EQ(dateFieldGetter(date_, 2), 1);
  dateFieldSetter(date_, 0, 1500);  // outside the range: unchanged
  EXPECT_EQ(dateFieldGetter(date_, 0), 2001);
  dateFieldSetter(date_, 6, 3);  // DayOfWeek cannot be set
  EXPECT_EQ(dateFieldGetter(date_, 2), 1);
}

// The C locale, set in SetUpTestSuite, fixes these formats. Selectors 0 and 2 give the short date,
// 1 the long date, 3 hours and minutes, 4 adds seconds, and 5 gives an empty string.
TEST_F(Dates, TextsInTheCLocale) {
  set(2000, 1, 2, 13, 5, 9);
  EXPECT_EQ(text(0), "01/02/00");
  EXPECT_EQ(text(1), "Sunday, January 2, 2000");
  EXPECT_EQ(text(2), "01/02/00");
  EXPECT_EQ(text(3), "13:05");
  EXPECT_EQ(text(4), "13:05:09");
  EXPECT_EQ(text(5), "");
}

}  // namespace
