// Database operations over the engine table (see database.h). Writing
// statements run inside a transaction that the first of them begins and
// Commit or Rollback ends; reading statements need none.
#include "db/database.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace qx::db {
namespace {

// Statements that an open transaction would refuse or that manage one.
bool outsideTransactions(const std::string& sql) {
  // Leading white space is skipped, so an indented statement is still recognised.
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) i++;
  static const char* const kWords[] = {"PRAGMA", "VACUUM", "ATTACH", "DETACH"};
  // Only the keyword's length is compared, ignoring case: "  vacuum" matches at i = 2, and a
  // shorter text fails at its terminator.
  for (const char* w : kWords)
    if (strncasecmp(sql.c_str() + i, w, std::strlen(w)) == 0) return true;
  return false;
}

}  // namespace

bool usable(Database* d) {
  if (d->connection) return true;
  setError(d, kClosedError, "The database is closed.");
  return false;
}

// On refusal the engine fills *code and *text and no record is made; otherwise the caller gets a
// new record with a clear error state.
Database* open(const Engine* e, const std::string& path, OpenMode mode, int32_t* code, std::string* text) {
  Connection* c = e->open(path.c_str(), mode, code, text);
  if (!c) return nullptr;
  Database* d = new Database;
  d->engine = e;
  d->connection = c;
  d->path = path;
  return d;
}

// A second close finds the connection null and returns. The open transaction is rolled back before
// the connection goes, and the null connection then makes usable() fail.
void close(Database* d) {
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  if (!d->connection) return;
  if (d->engine->inTransaction(d->connection)) d->engine->rollback(d->connection);
  d->engine->close(d->connection);
  d->connection = nullptr;
}

void setError(Database* d, int32_t code, const std::string& text) {
  d->errorCode = code;
  d->errorText = text;
}

void clearError(Database* d) { setError(d, 0, std::string()); }

// An engine code of 0 becomes kArgumentError so that the state still reads as a failure, since the
// error getter tests the code against 0.
void takeEngineError(Database* d) {
  int32_t code = d->engine->errorCode(d->connection);
  setError(d, code ? code : kArgumentError, d->engine->errorText(d->connection));
}

// Only a writing statement with no transaction open begins one, so later writing statements join
// it until Commit or Rollback.
static bool beginIfWriting(Database* d, Statement* s) {
  if (d->engine->readOnly(s) || d->engine->inTransaction(d->connection)) return true;
  if (d->engine->begin(d->connection) == 0) return true;
  takeEngineError(d);
  return false;
}

Statement* compile(Database* d, const std::string& sql) {
  if (!usable(d)) return nullptr;
  Statement* s = d->engine->prepare(d->connection, sql.data(), sql.size());
  if (!s) {
    // No engine error means the text held only white space or comments.
    if (d->engine->errorCode(d->connection)) takeEngineError(d);
    else setError(d, kArgumentError, "The SQL text holds no statement.");
    return nullptr;
  }
  return s;
}

bool beginFor(Database* d, Statement* s, const std::string& sql) {
  return outsideTransactions(sql) || beginIfWriting(d, s);
}

Statement* prepare(Database* d, const std::string& sql) {
  Statement* s = compile(d, sql);
  if (s && !beginFor(d, s, sql)) {
    // The statement is released when the transaction cannot begin, so the caller owns nothing on
    // null.
    d->engine->finalize(s);
    return nullptr;
  }
  return s;
}

bool bind(Database* d, Statement* s, int32_t i, const Value& v) {
  const Engine* e = d->engine;
  int32_t rc = 0;
  switch (v.kind) {
    case ValueKind::Null: rc = e->bindNull(s, i); break;
    case ValueKind::Integer: rc = e->bindInteger(s, i, v.integer); break;
    case ValueKind::Double: rc = e->bindDouble(s, i, v.real); break;
    case ValueKind::Text: rc = e->bindText(s, i, v.bytes.data(), v.bytes.size()); break;
    case ValueKind::Blob: rc = e->bindBlob(s, i, v.bytes.data(), v.bytes.size()); break;
  }
  // Any nonzero code is reported as a missing parameter: i = 4 gives "The statement has no
  // parameter 4."
  if (rc == 0) return true;
  char text[80];
  std::snprintf(text, sizeof text, "The statement has no parameter %d.", int(i));
  setError(d, kArgumentError, text);
  return false;
}

bool bindAll(Database* d, Statement* s, const std::vector<Value>& values) {
  // Too many values are refused before anything is bound; fewer are accepted, and the later
  // parameters get no binding here. Example: 3 values for 2 parameters fails here.
  if (int32_t(values.size()) > d->engine->parameterCount(s)) {
    char text[100];
    std::snprintf(text, sizeof text, "%d values given for a statement with %d parameters.", int(values.size()),
                  int(d->engine->parameterCount(s)));
    setError(d, kArgumentError, text);
    return false;
  }
  for (size_t i = 0; i < values.size(); i++)
    if (!bind(d, s, int32_t(i + 1), values[i])) return false;
  return true;
}

bool runToEnd(Database* d, Statement* s) {
  StepResult r;
  while ((r = d->engine->step(s)) == StepResult::Row) {
  }
  if (r == StepResult::Error) {
    takeEngineError(d);
    // Reset puts the statement back before its first row with its bindings kept, so it can be
    // stepped again.
    d->engine->reset(s);
    return false;
  }
  clearError(d);
  return true;
}

std::string quotedName(const std::string& name) {
  std::string q = "\"";
  // Each double quote is doubled: my"col becomes "my""col".
  for (char ch : name) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return q + "\"";
}

bool execute(Database* d, const std::string& sql, const std::vector<Value>& values) {
  // The lock spans prepare, bind and run, and the statement is finalized whether binding or
  // stepping failed.
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  Statement* s = prepare(d, sql);
  if (!s) return false;
  bool ok = bindAll(d, s, values) && runToEnd(d, s);
  d->engine->finalize(s);
  return ok;
}

// Commit and Rollback without an open transaction succeed and do nothing.
static bool endTransaction(Database* d, int32_t (*end)(Connection*)) {
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  if (!usable(d)) return false;
  // end is the engine's commit or rollback, passed in by the two wrappers below.
  if (d->engine->inTransaction(d->connection) && end(d->connection) != 0) {
    takeEngineError(d);
    return false;
  }
  clearError(d);
  return true;
}

bool commit(Database* d) { return endTransaction(d, d->engine->commit); }
bool rollback(Database* d) { return endTransaction(d, d->engine->rollback); }

}  // namespace qx::db
