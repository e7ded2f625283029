// The Database members that run SQL: selects giving cursors, statements with
// parameters given as values, records inserted into a table, and the schema
// cursors. Parameters are bound, never spliced into the SQL text.
#include <initializer_list>

#include "core/exceptions.h"
#include "core/utf8_text.h"
#include "db/db_classes.h"
#include "db/record.h"

namespace qx::db {

// Converts in order and stops at the first variant no column can hold; values already pushed stay
// in *out, which the callers then drop.
bool variantValues(Database* d, std::initializer_list<QxObject*> variants, std::vector<Value>* out) {
  for (QxObject* v : variants) {
    Value value;
    if (!variantValue(v, &value)) {
      setError(d, kArgumentError, "A parameter holds an object that no column can store.");
      return false;
    }
    out->push_back(std::move(value));
  }
  return true;
}

// The lock is held through prepare and binding. Prepare may begin the implicit transaction for a
// writing statement, and a bind failure finalizes the statement before Nil is returned.
QxObject* select(QxObject* database, QxString* sql, const std::vector<Value>& values, bool scrollable) {
  Database* d = checked(database);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  Statement* s = prepare(d, sqlText(sql));
  if (!s) return nullptr;
  if (!bindAll(d, s, values)) {
    d->engine->finalize(s);
    return nullptr;
  }
  // The cursor takes the statement over, so it is not finalized here.
  return makeCursor(database, s, scrollable);
}

namespace {

// A schema statement's rows as a cursor, or Nil with the error state set.
QxObject* schemaCursor(QxObject* database, Database* d, Statement* s) {
  if (!s) {
    // A null schema statement leaves its reason on the connection, and it is copied into the error
    // state here.
    takeEngineError(d);
    return nullptr;
  }
  return makeCursor(database, s, false);
}

}  // namespace
}  // namespace qx::db

using namespace qx::db;

extern "C" {

// With no values, the count check in bindAll always passes.
QxObject* databaseSQLSelect(QxObject* o, QxString* sql) { return select(o, sql, {}, false); }
QxObject* databaseSQLSelectScrollable(QxObject* o, QxString* sql) { return select(o, sql, {}, true); }

// The variants with values for the statement's parameters ?1, ?2, ?3.
#define QX_SELECT_WITH(...)                                              \
  {                                                                         \
    std::vector<Value> values;                                              \
    if (!variantValues(checked(o), {__VA_ARGS__}, &values)) return nullptr; \
    return select(o, sql, values, false);                                   \
  }
// a binds to ?1, b to ?2 and c to ?3. checked raises NilObjectException for a Nil database before
// any variant is converted, and a failed conversion returns Nil with the error state set.
QxObject* databaseSQLSelect1(QxObject* o, QxString* sql, QxObject* a) QX_SELECT_WITH(a)
QxObject* databaseSQLSelect2(QxObject* o, QxString* sql, QxObject* a, QxObject* b) QX_SELECT_WITH(a, b)
QxObject* databaseSQLSelect3(QxObject* o, QxString* sql, QxObject* a, QxObject* b, QxObject* c) QX_SELECT_WITH(a, b, c)
#undef QX_SELECT_WITH

#define QX_EXECUTE_WITH(...)                                               \
  {                                                                        \
    Database* d = checked(o);                                              \
    std::vector<Value> values;                                             \
    if (variantValues(d, {__VA_ARGS__}, &values)) execute(d, sqlText(sql), values); \
  }
void databaseSQLExecute1(QxObject* o, QxString* sql, QxObject* a) QX_EXECUTE_WITH(a)
void databaseSQLExecute2(QxObject* o, QxString* sql, QxObject* a, QxObject* b) QX_EXECUTE_WITH(a, b)
void databaseSQLExecute3(QxObject* o, QxString* sql, QxObject* a, QxObject* b, QxObject* c) QX_EXECUTE_WITH(a, b, c)
#undef QX_EXECUTE_WITH

// The record's columns become one new row of the table: INSERT with the
// column names quoted and the values bound.
void databaseInsertRecord(QxObject* o, QxString* table, QxObject* record) {
  // The database is checked before the record, so a Nil database raises first.
  Database* d = checked(o);
  if (!record) qx::exceptions::raiseNew("NilObjectException");
  const Record& r = recordOf(record);
  std::string sql = "INSERT INTO " + quotedName(qx::code_page::toUtf8(table));
  // A record without columns gives INSERT INTO "People" DEFAULT VALUES for a table named People.
  if (r.names.empty()) sql += " DEFAULT VALUES";
  else {
    std::string names, marks;
    // For columns Name and Age this builds ("Name", "Age") VALUES (?, ?), with a comma before
    // every column but the first.
    for (size_t i = 0; i < r.names.size(); i++) {
      names += (i ? ", " : "") + quotedName(r.names[i]);
      marks += i ? ", ?" : "?";
    }
    sql += " (" + names + ") VALUES (" + marks + ")";
  }
  // r.values bind by position to the marks, so each value goes to the column of the same index.
  execute(d, sql, r.values);
}

QxObject* databaseTableSchema(QxObject* o) {
  Database* d = checked(o);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  // No prepare is used, so the schema statement never begins a transaction; the closed check is
  // made here under the lock instead.
  if (!d->connection) {
    setError(d, kClosedError, "The database is closed.");
    return nullptr;
  }
  return schemaCursor(o, d, d->engine->tables(d->connection));
}

QxObject* databaseFieldSchema(QxObject* o, QxString* table) {
  Database* d = checked(o);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  if (!d->connection) {
    setError(d, kClosedError, "The database is closed.");
    return nullptr;
  }
  // The UTF-8 temporary lives until the end of this full expression, so its c_str() pointer stays
  // valid through the columns call.
  return schemaCursor(o, d, d->engine->columns(d->connection, qx::code_page::toUtf8(table).c_str()));
}

}  // extern "C"
