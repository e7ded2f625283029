// Date objects, and their properties: calendar fields, texts in the
// user's locale and TotalSeconds since 1904-01-01.
#include "files/date_object.h"

#include <cmath>

#include "core/runtime_classes.h"
#include "core/strings.h"
#include "files/date_calendar.h"
#include "platform/local_time.h"

using namespace qx;

namespace qx::dates {
namespace {

const int64_t kEpoch1904 = ticksFromCivil({1904, 1, 1, 0, 0, 0, 0});

int64_t clampTicks(int64_t t) { return t < 0 ? 0 : t > kMaxTicks ? kMaxTicks : t; }

}  // namespace

QxObject* makeFromFileTime(const platform::FileTime& t) {
  QxObject* d = objects::create(runtime_classes::get(runtime_classes::Id::Date));
  setValue(d, ticksFromCivil(platform::localFromFileTime(t)));
  return d;
}

int64_t value(QxObject* date) {
  if (!objects::field<uint8_t>(date, kSetField)) setValue(date, ticksFromCivil(platform::localNow()));
  return objects::field<int64_t>(date, kValueField);
}

void setValue(QxObject* date, int64_t ticks) {
  objects::field<int64_t>(date, kValueField) = clampTicks(ticks);
  objects::field<uint8_t>(date, kSetField) = 1;
}

bool fileTime(QxObject* date, platform::FileTime* out) { return platform::fileTimeFromLocal(civilFromTicks(value(date)), out); }

}  // namespace qx::dates

extern "C" {

// Selectors: 0 Year, 1 Month, 2 Day, 3 Hour, 4 Minute, 5 Second,
// 6 DayOfWeek (1 Sunday), 7 DayOfYear (1 for 1 January), 8 WeekOfYear
// (weeks start on Sunday; 1 January is in week 1).
int32_t dateFieldGetter(QxObject* date, int32_t selector) {
  if (!date || selector < 0 || selector > 8) return 0;
  int64_t v = dates::value(date);
  platform::CivilTime c = dates::civilFromTicks(v);
  int32_t yearDay = dates::dayOfYear(v);
  switch (selector) {
    case 0: return c.year;
    case 1: return c.month;
    case 2: return c.day;
    case 3: return c.hour;
    case 4: return c.minute;
    case 5: return c.second;
    case 6: return dates::weekday(v) + 1;
    case 7: return yearDay + 1;
    default: return (yearDay + dates::weekday(v - yearDay * dates::kTicksPerDay)) / 7 + 1;
  }
}

// Assigning a calendar field changes that field and keeps the others; a
// value past its range carries over (month 13 is January of the next year,
// day 32 of January is 1 February). Results outside 1601-9999 are ignored.
void dateFieldSetter(QxObject* date, int32_t selector, int32_t v) {
  if (!date || selector < 0 || selector > 5) return;
  platform::CivilTime c = dates::civilFromTicks(dates::value(date));
  int32_t* fields[6] = {&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second};
  *fields[selector] = v;
  int64_t months = int64_t(c.year) * 12 + (int64_t(c.month) - 1);
  int64_t year = months >= 0 ? months / 12 : (months - 11) / 12;
  if (year < 1601 || year > 9999) return;
  int32_t month = int32_t(months - year * 12 + 1);
  int64_t t = dates::ticksFromCivil({int32_t(year), month, 1, 0, 0, 0, 0}) +
              (int64_t(c.day) - 1) * dates::kTicksPerDay +
              (int64_t(c.hour) * 3600 + int64_t(c.minute) * 60 + c.second) * dates::kTicksPerSecond +
              c.nanoseconds / 100;
  if (t >= 0 && t <= dates::kMaxTicks) dates::setValue(date, t);
}

// Selectors: 0 ShortDate, 1 LongDate, 2 AbbreviatedDate (the short form),
// 3 ShortTime, 4 LongTime.
QxString* dateStringGetter(QxObject* date, int32_t selector) {
  static const platform::TimeText kForms[5] = {platform::TimeText::ShortDate, platform::TimeText::LongDate,
                                           platform::TimeText::ShortDate, platform::TimeText::ShortTime,
                                           platform::TimeText::LongTime};
  if (!date || selector < 0 || selector > 4) return nullptr;
  int64_t v = dates::value(date);
  std::string text = platform::localTimeText(dates::civilFromTicks(v), dates::weekday(v), kForms[selector]);
  return text.empty() ? nullptr : strings::make(text.data(), int32_t(text.size()));
}

double dateTotalSecondsGetter(QxObject* date, int32_t) {
  if (!date) return 0;
  return double(dates::value(date) - dates::kEpoch1904) * 0.0000001;
}

// Values before 1601 or after 9999 are held at those ends; NaN changes nothing.
void dateTotalSecondsSetter(QxObject* date, int32_t, double seconds) {
  if (!date || std::isnan(seconds)) return;
  double ticks = std::nearbyint(seconds * double(dates::kTicksPerSecond)) + double(dates::kEpoch1904);
  dates::setValue(date, ticks <= 0 ? 0 : ticks >= double(dates::kMaxTicks) ? dates::kMaxTicks : int64_t(ticks));
}

}  // extern "C"
