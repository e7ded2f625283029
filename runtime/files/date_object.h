// Date objects: a local time as calendar ticks (see date_calendar.h) and a
// flag that the value is set. An unset Date takes the current local time
// the first time its value is needed.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "platform/file_system.h"

namespace qx::dates {

constexpr int32_t kValueField = 16;  // int64 ticks
constexpr int32_t kSetField = 24;    // byte

QxObject* makeFromFileTime(const platform::FileTime& t);  // a new Date, one count for the caller
int64_t value(QxObject* date);                        // the ticks (set first when unset)
void setValue(QxObject* date, int64_t ticks);
// The value as a file time; false when the system's file times cannot
// express it.
bool fileTime(QxObject* date, platform::FileTime* out);

}  // namespace qx::dates
