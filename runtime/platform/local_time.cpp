// Local time through clock_gettime, localtime_r and mktime, and the
// locale's date and time forms through strftime_l and nl_langinfo_l.
#include "platform/local_time.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

namespace qx::platform {
namespace {

CivilTime fromTm(const struct tm& t, int32_t nanoseconds) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, nanoseconds};
}

CivilTime localFromSeconds(time_t seconds, int32_t nanoseconds) {
  struct tm t{};
  if (!localtime_r(&seconds, &t)) return {1970, 1, 1, 0, 0, 0, 0};
  return fromTm(t, nanoseconds);
}

struct tm toTm(const CivilTime& c) {
  struct tm t{};
  t.tm_year = c.year - 1900;
  t.tm_mon = c.month - 1;
  t.tm_mday = c.day;
  t.tm_hour = c.hour;
  t.tm_min = c.minute;
  t.tm_sec = c.second;
  t.tm_isdst = -1;
  return t;
}

// The user's LC_TIME locale, made once; the C locale when it cannot be.
locale_t timeLocale() {
  static locale_t l = [] {
    locale_t made = newlocale(LC_TIME_MASK, "", locale_t(0));
    return made ? made : newlocale(LC_TIME_MASK, "C", locale_t(0));
  }();
  return l;
}

// The locale's time form without its seconds: ":%S" (and "%T", "%r" spelt
// out) taken away, for there is no such form of its own.
std::string withoutSeconds(std::string f) {
  for (size_t at; (at = f.find("%T")) != std::string::npos;) f.replace(at, 2, "%H:%M:%S");
  for (size_t at; (at = f.find("%r")) != std::string::npos;) f.replace(at, 2, "%I:%M:%S %p");
  for (size_t at; (at = f.find("%S")) != std::string::npos;) {
    size_t from = at;
    while (from > 0 && (f[from - 1] == ':' || f[from - 1] == '.')) from--;
    f.erase(from, at + 2 - from);
  }
  return f;
}

std::string formatOf(TimeText form) {
  switch (form) {
    case TimeText::ShortDate: return "%x";
    case TimeText::LongDate: return "%A, %B %-d, %Y";
    case TimeText::ShortTime: return withoutSeconds(nl_langinfo_l(T_FMT, timeLocale()));
    case TimeText::LongTime: return "%X";
  }
  return "";
}

}  // namespace

CivilTime localNow() {
  struct timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return localFromSeconds(now.tv_sec, int32_t(now.tv_nsec));
}

CivilTime localFromFileTime(const FileTime& t) { return localFromSeconds(time_t(t.seconds), t.nanoseconds); }

bool fileTimeFromLocal(const CivilTime& c, FileTime* out) {
  struct tm t = toTm(c);
  time_t seconds = mktime(&t);
  if (seconds == time_t(-1) && !(c.year == 1969 && c.month == 12 && c.day == 31)) return false;
  *out = {int64_t(seconds), c.nanoseconds};
  return true;
}

std::string localTimeText(const CivilTime& c, int32_t weekday, TimeText form) {
  struct tm t = toTm(c);
  t.tm_wday = weekday;
  char buffer[256];
  size_t n = strftime_l(buffer, sizeof buffer, formatOf(form).c_str(), &t, timeLocale());
  return std::string(buffer, n);
}

}  // namespace qx::platform
