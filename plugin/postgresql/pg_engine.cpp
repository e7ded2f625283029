// The engine table over libpq. A statement is the SQL text with its "?"
// parameters numbered ($1, $2, ...) and the values bound as text; it runs
// at its first step (or when its columns are first asked for) and keeps
// the whole result. Errors carry the server's message; the code is the
// SQLSTATE read as a base-36 number (1 when the server gave none, as for a
// lost connection).
#include "pg_engine.h"

#include <libpq-fe.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qx::db {

// One open libpq connection plus what its statements share: the last error and name caches that
// last as long as the connection.
struct Connection {
  PGconn* conn = nullptr;
  // Starts at 1 for the opener; prepare adds one per statement and release drops one, so the
  // PGconn is finished only after close and every finalize.
  int32_t refs = 1;  // the connection and each statement
  int32_t code = 0;
  std::string text;
  std::map<Oid, std::string> tableNames;
  std::map<std::pair<Oid, int>, std::string> columnNames;
};

// One prepared statement: its rewritten SQL, bindings in four parallel vectors sized to the
// parameter count, and the result it ran to.
struct Statement {
  Connection* c = nullptr;
  std::string sql;
  int32_t parameters = 0;
  std::vector<std::string> values;
  std::vector<bool> isNull;
  std::vector<Oid> types;
  std::vector<int> formats;
  PGresult* result = nullptr;
  // execute runs the SQL only once; later calls return the stored outcome until reset clears both
  // flags.
  bool executed = false;
  bool failed = false;
  // -1 before the first step; step moves it through the rows and stops at the row count.
  int row = -1;
  std::string bytes;  // the last bytea value unescaped
  std::string name;   // the last table or column name looked up
};

}  // namespace qx::db

namespace pgplugin {
namespace {

using namespace qx::db;

// PostgreSQL's built-in type OIDs for the types the binders send and columnKind sorts.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

void release(Connection* c) {
  if (--c->refs > 0) return;
  PQfinish(c->conn);
  delete c;
}

std::string trimmed(const char* message) {
  // Drops the newline and spaces libpq leaves at the end of its messages; a null message gives an
  // empty string.
  std::string s = message ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

void failWith(Connection* c, const PGresult* r) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  // strtol in base 36 reads the SQLSTATE characters, letters included, as one number; a missing
  // state or a zero reading becomes 1, so a failure never reports code 0.
  long code = state ? std::strtol(state, nullptr, 36) : 0;
  c->code = code ? int32_t(code) : 1;
  const char* message = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  // A null result, as when the connection is gone, falls back to the connection's own message.
  c->text = trimmed(message ? message : PQerrorMessage(c->conn));
}

void succeed(Connection* c) {
  c->code = 0;
  c->text.clear();
}

// Runs a statement without parameters; false with the error set.
bool run(Connection* c, const char* sql) {
  PGresult* r = PQexec(c->conn, sql);
  ExecStatusType st = PQresultStatus(r);
  // Statements returning rows and those returning none both succeed; the result is cleared either
  // way.
  bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
  if (ok) succeed(c);
  else failWith(c, r);
  PQclear(r);
  return ok;
}

// The first value of a one-parameter query, "" when there is none.
std::string lookUp(Connection* c, const char* sql, const std::string& param) {
  const char* values[] = {param.c_str()};
  // The parameter goes as text, typed by the server; a failed query and an empty result both give
  // "", so callers cannot tell them apart.
  PGresult* r = PQexecParams(c->conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
  std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
  PQclear(r);
  return v;
}

Connection* open(const char* conninfo, OpenMode, int32_t* code, std::string* error) {
  PGconn* conn = PQconnectdb(conninfo);
  // A failed PGconn still needs PQfinish to free it; the code is 1 and the text is libpq's trimmed
  // message.
  if (PQstatus(conn) != CONNECTION_OK) {
    *code = 1;
    *error = trimmed(PQerrorMessage(conn));
    PQfinish(conn);
    return nullptr;
  }
  PQsetClientEncoding(conn, "UTF8");
  Connection* c = new Connection;
  c->conn = conn;
  return c;
}

void close(Connection* c) { release(c); }
int32_t errorCode(Connection* c) { return c->code; }
const char* errorText(Connection* c) { return c->text.c_str(); }

// Whether the text ends with the word IS (and white space).
bool endsWithIs(const std::string& out) {
  size_t end = out.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(out[end - 1]))) end--;
  // Requires white space after IS, so "a IS?" is left alone, then a word boundary before it: "a IS
  // " matches, "THIS " does not, since H is a word character.
  if (end < 2 || end == out.size() || strncasecmp(out.c_str() + end - 2, "IS", 2) != 0) return false;
  return end == 2 || !(std::isalnum(static_cast<unsigned char>(out[end - 3])) || out[end - 3] == '_');
}

// "?" outside quotes and comments becomes $1, $2, ...; "?N" becomes $N;
// "IS ?" (equal, null included) becomes IS NOT DISTINCT FROM $N.
std::string numbered(const char* sql, size_t n, int32_t* count) {
  std::string out;
  *count = 0;
  int32_t next = 0;
  for (size_t i = 0; i < n; i++) {
    char ch = sql[i];
    // Quoted text, double-quoted identifiers included, is copied through its closing quote
    // untouched, so a ? inside it is kept; an unclosed quote copies to the end, and a doubled
    // quote closes and reopens with the same text.
    if (ch == '\'' || ch == '"') {
      size_t j = i + 1;
      while (j < n && sql[j] != ch) j++;
      out.append(sql + i, std::min(j + 1, n) - i);
      i = j;
    } else if (ch == '-' && i + 1 < n && sql[i + 1] == '-') {
      // A -- comment is copied up to its newline; i stops before the newline so the loop copies it
      // as an ordinary character.
      size_t j = i;
      while (j < n && sql[j] != '\n') j++;
      out.append(sql + i, j - i);
      i = j - 1;
    } else if (ch == '?') {
      size_t j = i + 1;  // "?N" names its position; a bare "?" takes the next
      while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) j++;
      // "a = ?3 AND b = ?" becomes "a = $3 AND b = $4"; the count is the highest position, 4, so
      // $1 and $2 still count as parameters.
      int32_t position = j > i + 1 ? int32_t(std::atoi(std::string(sql + i + 1, j - i - 1).c_str())) : next + 1;
      next = position;
      if (position > *count) *count = position;
      // "x IS ?" becomes "x IS NOT DISTINCT FROM $1", which also matches when both sides are NULL.
      if (endsWithIs(out)) out += "NOT DISTINCT FROM ";
      out += "$" + std::to_string(position);
      i = j - 1;
    } else {
      out += ch;
    }
  }
  return out;
}

// Text made only of white space and semicolons has nothing to run; prepare then returns null with
// the error cleared.
bool blank(const char* sql, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (!std::isspace(static_cast<unsigned char>(sql[i])) && sql[i] != ';') return false;
  return true;
}

Statement* prepare(Connection* c, const char* sql, size_t n) {
  if (blank(sql, n)) {
    c->code = 0;
    c->text.clear();
    return nullptr;
  }
  Statement* s = new Statement;
  s->c = c;
  c->refs++;
  s->sql = numbered(sql, n, &s->parameters);
  s->values.resize(size_t(s->parameters));
  // Every parameter is NULL until bound, with type 0, left to the server, and text format.
  s->isNull.assign(size_t(s->parameters), true);
  s->types.assign(size_t(s->parameters), 0);
  s->formats.assign(size_t(s->parameters), 0);
  return s;
}

void finalize(Statement* s) {
  if (!s) return;
  // A statement that never ran has a null result, and PQclear ignores null; a null statement
  // returns at once.
  PQclear(s->result);
  release(s->c);
  delete s;
}

bool readOnly(Statement* s) {
  static const char* const kReading[] = {"SELECT", "WITH", "SHOW", "VALUES", "TABLE", "EXPLAIN"};
  size_t i = 0;
  while (i < s->sql.size() && (std::isspace(static_cast<unsigned char>(s->sql[i])) || s->sql[i] == '(')) i++;
  for (const char* w : kReading)
    if (strncasecmp(s->sql.c_str() + i, w, std::strlen(w)) == 0) return true;
  return false;
}

int32_t reset(Statement* s) {
  // Drops the result and row position but keeps the bindings, so the next step reruns with the
  // same values.
  PQclear(s->result);
  s->result = nullptr;
  s->executed = s->failed = false;
  s->row = -1;
  return 0;
}

int32_t parameterCount(Statement* s) { return s->parameters; }
int32_t parameterIndex(Statement*, const char*) { return 0; }

int32_t bindValue(Statement* s, int32_t i, std::string v, Oid type, int format, bool null) {
  // Positions are 1-based; 0 or anything past the count returns 1 and stores nothing.
  if (i < 1 || i > s->parameters) return 1;
  s->values[size_t(i - 1)] = std::move(v);
  s->isNull[size_t(i - 1)] = null;
  s->types[size_t(i - 1)] = type;
  s->formats[size_t(i - 1)] = format;
  return 0;
}
int32_t bindNull(Statement* s, int32_t i) { return bindValue(s, i, "", 0, 0, true); }
int32_t bindInteger(Statement* s, int32_t i, int64_t v) { return bindValue(s, i, std::to_string(v), kInt8, 0, false); }
int32_t bindDouble(Statement* s, int32_t i, double v) {
  char text[40];
  // %.17g keeps enough digits for the double to read back unchanged.
  std::snprintf(text, sizeof text, "%.17g", v);
  return bindValue(s, i, text, kFloat8, 0, false);
}
int32_t bindText(Statement* s, int32_t i, const char* text, size_t n) {
  return bindValue(s, i, std::string(text, n), 0, 0, false);
}
int32_t bindBlob(Statement* s, int32_t i, const void* bytes, size_t n) {
  // Bytes go in binary format, typed bytea, so they need no escaping; libpq uses the stored length
  // only for binary parameters.
  return bindValue(s, i, std::string(static_cast<const char*>(bytes), n), kBytea, 1, false);
}

// Runs the statement once; false (error on the connection) when it failed.
bool execute(Statement* s) {
  if (s->executed) return !s->failed;
  s->executed = true;
  size_t n = size_t(s->parameters);
  std::vector<const char*> values(n);
  std::vector<int> lengths(n);
  for (size_t i = 0; i < n; i++) {
    // A null pointer is how libpq receives SQL NULL.
    values[i] = s->isNull[i] ? nullptr : s->values[i].data();
    lengths[i] = int(s->values[i].size());
  }
  // Inside a transaction a failed statement is undone alone, as in the
  // built-in engine, instead of aborting the whole transaction.
  bool guarded = PQtransactionStatus(s->c->conn) == PQTRANS_INTRANS && run(s->c, "SAVEPOINT qx_statement");
  s->result = PQexecParams(s->c->conn, s->sql.c_str(), int(n), s->types.data(), values.data(), lengths.data(),
                           s->formats.data(), 0);
  ExecStatusType st = PQresultStatus(s->result);
  s->failed = st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK;
  if (s->failed) {
    failWith(s->c, s->result);
    // run overwrites the connection's error with the rollback's outcome, so the statement's own
    // code and text are saved first and put back.
    int32_t code = s->c->code;
    std::string text = s->c->text;
    if (guarded) run(s->c, "ROLLBACK TO SAVEPOINT qx_statement");
    s->c->code = code;
    s->c->text = text;
  } else {
    // succeed comes last, so the connection reports the statement's success whatever the release
    // returned.
    if (guarded) run(s->c, "RELEASE SAVEPOINT qx_statement");
    succeed(s->c);
  }
  return !s->failed;
}

StepResult step(Statement* s) {
  if (!execute(s)) return StepResult::Error;
  if (PQresultStatus(s->result) != PGRES_TUPLES_OK) return StepResult::Done;
  // With two rows: Row at row 0, Row at 1, then Done at 2; further steps stay Done because row
  // stops at the count.
  if (s->row < PQntuples(s->result)) s->row++;
  return s->row < PQntuples(s->result) ? StepResult::Row : StepResult::Done;
}

int32_t columnCount(Statement* s) { return execute(s) ? PQnfields(s->result) : 0; }
const char* columnName(Statement* s, int32_t i) { return execute(s) ? PQfname(s->result, i) : ""; }

const char* columnTable(Statement* s, int32_t i) {
  if (!execute(s)) return nullptr;
  Oid table = PQftable(s->result, i);
  // Computed columns have no source table; otherwise the relname lookup runs once per table and is
  // cached on the connection, empty answers included.
  if (table == InvalidOid) return nullptr;
  auto found = s->c->tableNames.find(table);
  if (found == s->c->tableNames.end())
    found = s->c->tableNames.emplace(table, lookUp(s->c, "SELECT relname FROM pg_class WHERE oid = $1",
                                                   std::to_string(table))).first;
  return found->second.empty() ? nullptr : found->second.c_str();
}

const char* columnOrigin(Statement* s, int32_t i) {
  if (!execute(s)) return nullptr;
  Oid table = PQftable(s->result, i);
  int column = PQftablecol(s->result, i);
  // A column number of 0 or less means the result column is not a plain table column; the number
  // goes into the SQL text and the OID goes as the parameter.
  if (table == InvalidOid || column <= 0) return nullptr;
  auto key = std::make_pair(table, column);
  auto found = s->c->columnNames.find(key);
  if (found == s->c->columnNames.end()) {
    std::string name = lookUp(s->c,
                              ("SELECT attname FROM pg_attribute WHERE attnum = " + std::to_string(column) +
                               " AND attrelid = $1")
                                  .c_str(),
                              std::to_string(table));
    found = s->c->columnNames.emplace(key, name).first;
  }
  return found->second.empty() ? nullptr : found->second.c_str();
}

bool hasValue(Statement* s, int32_t i) {
  // row is -1 before a step and after a failed execute, so no value is read then; the row must
  // also lie inside the result and not be NULL.
  return s->result && s->row >= 0 && s->row < PQntuples(s->result) && !PQgetisnull(s->result, s->row, i);
}

ValueKind columnKind(Statement* s, int32_t i) {
  if (!hasValue(s, i)) return ValueKind::Null;
  switch (PQftype(s->result, i)) {
    // bool counts as an integer, and numeric is read as a double; every type not listed is text.
    case kBool: case kInt2: case kInt4: case kInt8: case kOid: return ValueKind::Integer;
    case kFloat4: case kFloat8: case kNumeric: return ValueKind::Double;
    case kBytea: return ValueKind::Blob;
    default: return ValueKind::Text;
  }
}

int64_t columnInteger(Statement* s, int32_t i) {
  if (!hasValue(s, i)) return 0;
  const char* v = PQgetvalue(s->result, s->row, i);
  // Results are text, so bool is "t" or "f" and becomes 1 or 0; other values parse as base 10,
  // where "3.5" gives 3.
  if (PQftype(s->result, i) == kBool) return *v == 't';
  return std::strtoll(v, nullptr, 10);
}

double columnDouble(Statement* s, int32_t i) {
  return hasValue(s, i) ? std::strtod(PQgetvalue(s->result, s->row, i), nullptr) : 0.0;
}

const void* columnBytes(Statement* s, int32_t i, size_t* n) {
  *n = 0;
  if (!hasValue(s, i)) return nullptr;
  const char* v = PQgetvalue(s->result, s->row, i);
  // bool returns its one-character text; other non-bytea types return their text with libpq's
  // length.
  if (PQftype(s->result, i) == kBool) {
    *n = std::strlen(v);
    return v;
  }
  if (PQftype(s->result, i) != kBytea) {
    *n = size_t(PQgetlength(s->result, s->row, i));
    return v;
  }
  // bytea arrives escaped in text results; it is unescaped into the statement's buffer, which
  // stays valid until the next bytea read or finalize.
  size_t length = 0;
  unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
  s->bytes.assign(reinterpret_cast<const char*>(raw), length);
  PQfreemem(raw);
  *n = length;
  return s->bytes.data();
}

bool inTransaction(Connection* c) {
  PGTransactionStatusType t = PQtransactionStatus(c->conn);
  // A failed transaction and one with a command in progress still count as open.
  return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
}
// 0 on success, otherwise the code run left on the connection.
int32_t begin(Connection* c) { return run(c, "BEGIN") ? 0 : c->code; }
int32_t commit(Connection* c) { return run(c, "COMMIT") ? 0 : c->code; }
int32_t rollback(Connection* c) { return run(c, "ROLLBACK") ? 0 : c->code; }

const char kTables[] =
    "SELECT table_name AS \"TableName\" FROM information_schema.tables"
    " WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name";
// The ? is numbered to $1 by prepare; the ::int casts make IsPrimary and NotNull 0 or 1.
const char kColumns[] =
    "SELECT c.column_name AS \"ColumnName\", c.data_type AS \"FieldType\","
    " EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey)"
    " WHERE i.indisprimary AND i.indrelid = to_regclass(quote_ident(c.table_name)) AND a.attname = c.column_name)::int"
    " AS \"IsPrimary\", (c.is_nullable = 'NO')::int AS \"NotNull\", c.column_default AS \"DefaultValue\""
    " FROM information_schema.columns c WHERE c.table_schema = current_schema() AND c.table_name = ?"
    " ORDER BY c.ordinal_position";

Statement* tables(Connection* c) { return prepare(c, kTables, sizeof kTables - 1); }

Statement* columns(Connection* c, const char* table) {
  // A name that does not resolve gets the missing-relation error, its SQLSTATE read in base 36 as
  // failWith does, and no statement.
  if (lookUp(c, "SELECT to_regclass(quote_ident($1))", table).empty()) {
    c->code = int32_t(std::strtol("42P01", nullptr, 36));
    c->text = std::string("relation \"") + table + "\" does not exist";
    return nullptr;
  }
  Statement* s = prepare(c, kColumns, sizeof kColumns - 1);
  bindText(s, 1, table, std::strlen(table));
  return s;
}

// The primary key's columns; a table without one has no row key.
bool rowKey(Connection* c, const char* table, const std::vector<std::string>& columns, std::vector<int32_t>* key) {
  const char* values[] = {table};
  PGresult* r = PQexecParams(c->conn,
                             "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid"
                             " AND a.attnum = ANY(i.indkey) WHERE i.indisprimary"
                             " AND i.indrelid = to_regclass(quote_ident($1))",
                             1, nullptr, values, nullptr, nullptr, 0);
  key->clear();
  // No primary key (no rows) or a failed query gives false with key left empty.
  bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
  for (int row = 0; ok && row < PQntuples(r); row++) {
    int32_t found = -1;
    for (size_t i = 0; i < columns.size(); i++)
      if (columns[i] == PQgetvalue(r, row, 0)) found = int32_t(i);
    if (found < 0) ok = false;
    else key->push_back(found);
  }
  PQclear(r);
  return ok;
}

}  // namespace

// Aggregate initialisation is positional, so each function lands in the Engine member declared at
// the same place.
const Engine kEngine = {
    "PostgreSQL", "libpq", open, close, errorCode, errorText, prepare, finalize, readOnly, reset,
    parameterCount, parameterIndex, bindNull, bindInteger, bindDouble, bindText, bindBlob, step,
    columnCount, columnName, columnTable, columnOrigin, columnKind, columnInteger, columnDouble, columnBytes,
    inTransaction, begin, commit, rollback, tables, columns, rowKey,
};

}  // namespace pgplugin
