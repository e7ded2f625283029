// The DatabaseQuery class: one SQL statement compiled once and run many
// times with parameters bound by position (1, 2, ...) or by name (":name",
// "@name", "$name"; a name without its sign finds any of them). Values are
// bound, never spliced into the SQL text, and stay bound between runs.
// Execute runs a statement without rows on the compiled statement; RunQuery
// gives the rows as a cursor over a statement of its own, so an earlier
// cursor keeps its rows.
#include <vector>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "core/variants.h"
#include "db/db_classes.h"

namespace qx::db {
namespace {

struct Query {
  QxObject* database = nullptr;  // one count held
  std::string sql;               // UTF-8
  Statement* statement = nullptr;
  std::vector<Value> values;  // by position from 1 (an unset one is NULL, as unbound)
};

constexpr int32_t kQueryField = 16;
static_assert(fits(runtime_classes::Id::DatabaseQuery, kQueryField + int32_t(sizeof(Query*))));

Query& queryOf(QxObject* o) {
  if (!o) exceptions::raiseNew("NilObjectException");
  Query*& q = objects::field<Query*>(o, kQueryField);
  if (!q) q = new Query;
  return *q;
}

void forgetStatement(Query& q) {
  if (q.statement) native(q.database)->engine->finalize(q.statement);
  q.statement = nullptr;
}

void destroyQuery(QxObject* o, QxClass*) {
  if (Query* q = objects::field<Query*>(o, kQueryField)) {
    forgetStatement(*q);
    objects::release(q->database);
    delete q;
  }
  objects::field<Query*>(o, kQueryField) = nullptr;
}

// The query's database; a query without one raises NilObjectException.
Database* databaseOf(Query& q) { return checked(q.database); }

// The compiled statement, made at its first use; null with the error set.
Statement* statementOf(Query& q) {
  if (!q.statement) q.statement = compile(databaseOf(q), q.sql);
  return q.statement;
}

// The position of a parameter key: an Integer as it is, a name looked up
// with each sign; 0 when there is none.
int32_t positionOf(Database* d, Statement* s, QxObject* key) {
  if (key && objects::field<int32_t>(key, variants::kKindField) != variants::kString) return variantToInt(key);
  QxString* text = variantToString(key);
  std::string name = code_page::toUtf8(text);
  RuntimeUnlockString(text);
  if (name.empty()) return 0;
  if (name[0] == ':' || name[0] == '@' || name[0] == '$') return d->engine->parameterIndex(s, name.c_str());
  for (const char* sign : {":", "@", "$"})
    if (int32_t i = d->engine->parameterIndex(s, (sign + name).c_str())) return i;
  return 0;
}

}  // namespace
}  // namespace qx::db

extern const QxClassBehaviour qxClass_DatabaseQuery = {
    nullptr, qx::db::destroyQuery, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

using namespace qx::db;

extern "C" {

// db.Prepare(sql): a query on the database.
QxObject* databasePrepare(QxObject* o, QxString* sql) {
  checked(o);
  QxObject* q = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::DatabaseQuery));
  Query& query = queryOf(q);
  qx::objects::retain(o);
  query.database = o;
  query.sql = sqlText(sql);
  return q;
}

QxObject* databaseQueryDatabaseGetter(QxObject* o, int32_t) {
  QxObject* d = queryOf(o).database;
  qx::objects::retain(d);
  return d;
}
void databaseQueryDatabaseSetter(QxObject* o, int32_t, QxObject* database) {
  Query& q = queryOf(o);
  forgetStatement(q);
  qx::objects::retain(database);
  qx::objects::release(q.database);
  q.database = database;
}

QxString* databaseQuerySQLGetter(QxObject* o, int32_t) {
  const std::string& sql = queryOf(o).sql;
  return qx::code_page::fromUtf8(sql.data(), sql.size());
}
void databaseQuerySQLSetter(QxObject* o, int32_t, QxString* sql) {
  Query& q = queryOf(o);
  if (q.database) forgetStatement(q);
  q.sql = sqlText(sql);
  q.values.clear();
}

// SetParameter(key, value): key is a position from 1 or a name.
void databaseQuerySetParameter(QxObject* o, QxObject* key, QxObject* value) {
  Query& q = queryOf(o);
  Database* d = databaseOf(q);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  Statement* s = usable(d) ? statementOf(q) : nullptr;
  if (!s) return;
  int32_t i = positionOf(d, s, key);
  Value v;
  if (i < 1 || i > d->engine->parameterCount(s)) {
    QxString* k = variantToString(key);
    setError(d, kArgumentError, "The statement has no parameter " + qx::code_page::toUtf8(k) + ".");
    RuntimeUnlockString(k);
  } else if (!variantValue(value, &v)) {
    setError(d, kArgumentError, "A parameter holds an object that no column can store.");
  } else if (bind(d, s, i, v)) {
    if (q.values.size() < size_t(i)) q.values.resize(size_t(i));
    q.values[size_t(i - 1)] = std::move(v);
    clearError(d);
  }
}

void databaseQueryExecute(QxObject* o) {
  Query& q = queryOf(o);
  Database* d = databaseOf(q);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  Statement* s = usable(d) ? statementOf(q) : nullptr;
  if (!s || !beginFor(d, s, q.sql)) return;
  if (runToEnd(d, s)) d->engine->reset(s);
}

QxObject* databaseQueryRunQuery(QxObject* o) {
  Query& q = queryOf(o);
  Database* d = databaseOf(q);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  Statement* s = prepare(d, q.sql);
  if (!s) return nullptr;
  for (size_t i = 0; i < q.values.size(); i++)
    if (!bind(d, s, int32_t(i + 1), q.values[i])) {
      d->engine->finalize(s);
      return nullptr;
    }
  return makeCursor(q.database, s, false);
}

}  // extern "C"
