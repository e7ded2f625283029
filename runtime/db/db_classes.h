// What the database classes' entry points share: the native record behind
// each object (a Nil object raises NilObjectException), SQL text in UTF-8,
// and cursor objects made over a statement.
#pragma once
#include <string>
#include <vector>

#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "db/cursor.h"
#include "db/database.h"

namespace qx::db {

// The instance sizes of the runtime's classes, read from their one table,
// so that each class file checks that its fields fit the size it is given.
constexpr int32_t kClassSizes[] = {
#define QX_CLASS(id, name, super, size, group, kind, hooks) size,
#include "core/runtime_classes.def"
#undef QX_CLASS
};
constexpr bool fits(runtime_classes::Id id, int32_t fieldsEnd) {
  return fieldsEnd <= kClassSizes[static_cast<int>(id)];
}

Database* checked(QxObject* database);
// A Database object (one count for the caller) over a native record made
// elsewhere (a plug-in's connection); what it did not commit is rolled back
// at exit like any other database's.
QxObject* adopt(Database* d);
std::string sqlText(QxString* sql);

// Cursor objects (DatabaseCursor, or ScrollableCursor when scrollable) hold
// their native cursor at this field.
constexpr int32_t kCursorField = 16;
Cursor* cursorOf(QxObject* cursor);
// A cursor object over the statement (taken over), or Nil with the
// database's error state set.
QxObject* makeCursor(QxObject* database, Statement* s, bool scrollable);
// The statement's rows as a cursor object, with the values bound.
QxObject* select(QxObject* database, QxString* sql, const std::vector<Value>& values, bool scrollable);

// Makes the cursor classes list sources and records their rows (once).
void offerRows();

// Variants as values; false (with the error state set) for one that no
// column can hold.
bool variantValues(Database* d, std::initializer_list<QxObject*> variants, std::vector<Value>* out);

}  // namespace qx::db
