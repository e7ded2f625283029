// DatabaseCursorField objects: one column of a cursor, read from the row the
// cursor stands on at the time of each read (a field taken once follows
// the cursor as it moves).
#pragma once
#include <cstdint>

#include "core/objects.h"

namespace qx::db {

QxObject* makeField(QxObject* cursor, int32_t column);  // one count for the caller

}  // namespace qx::db
