// DatabaseRecord: named column values waiting to be inserted as one row
// (Database.InsertRecord). Setting a column again replaces its value;
// names are matched without regard to case.
#pragma once
#include <string>
#include <vector>

#include "core/objects.h"
#include "db/db_values.h"

namespace qx::db {

struct Record {
  std::vector<std::string> names;  // UTF-8
  std::vector<Value> values;
};

// The record of a DatabaseRecord object (made at its first use).
Record& recordOf(QxObject* record);

}  // namespace qx::db
