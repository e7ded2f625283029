// Local time: the system clock and file times as local calendar fields, and
// dates and times written the way the user's locale (LC_TIME) writes them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace qx::platform {

struct CivilTime {
  int32_t year, month, day;  // month 1-12, day 1-31
  int32_t hour, minute, second;
  int32_t nanoseconds;
};

CivilTime localNow();
CivilTime localFromFileTime(const FileTime& t);
// The file time of a local time (daylight saving as the zone rules say);
// false when the system cannot express it.
bool fileTimeFromLocal(const CivilTime& c, FileTime* out);

enum class TimeText { ShortDate, LongDate, ShortTime, LongTime };
// weekday: 0 for Sunday ... 6 for Saturday.
std::string localTimeText(const CivilTime& c, int32_t weekday, TimeText form);

}  // namespace qx::platform
