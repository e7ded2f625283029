// The built-in engine: SQLite behind the engine table. A database is an
// ordinary SQLite file that other SQLite tools open too. Connections are
// opened in serialized mode, so the library itself is safe from any thread.
#include <sqlite3.h>

#include <cstring>

#include "db/db_engine.h"

namespace qx::db {
namespace {

// Connection and Statement are the SQLite handles themselves, reinterpreted, so wrapping allocates
// nothing and a null handle stays null.
sqlite3* raw(Connection* c) { return reinterpret_cast<sqlite3*>(c); }
sqlite3_stmt* raw(Statement* s) { return reinterpret_cast<sqlite3_stmt*>(s); }
Statement* wrap(sqlite3_stmt* s) { return reinterpret_cast<Statement*>(s); }

// SQLite checks the file's header only at the first read: a file that is no
// database is found here, before a connection is handed out.
bool readable(sqlite3* db, int32_t* code, std::string* error) {
  // The query reads the schema, which forces SQLite to check the file header; its rows are
  // discarded.
  int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  *code = sqlite3_extended_errcode(db);
  *error = sqlite3_errmsg(db);
  return false;
}

// FULLMUTEX selects serialized mode. ReadOnly opens read-only and the other modes open read-write;
// only Create adds CREATE. So Create gives READWRITE|CREATE|FULLMUTEX, and opening a missing file
// in any other mode fails.
Connection* openFile(const char* path, OpenMode mode, int32_t* code, std::string* error) {
  int flags = SQLITE_OPEN_FULLMUTEX;
  flags |= mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (mode == OpenMode::Create) flags |= SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path, &db, flags, nullptr);
  // SQLite can hand back a handle even when opening fails, and the message then comes from that
  // handle. Only when there is no handle does it come from sqlite3_errstr on the bare code.
  if (rc != SQLITE_OK) {
    *code = db ? sqlite3_extended_errcode(db) : rc;
    *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Frees the failed handle; SQLite treats a null handle as a no-op.
    sqlite3_close_v2(db);
    return nullptr;
  }
  // Extended codes make errorCode and every result code returned below carry the detailed value.
  sqlite3_extended_result_codes(db, 1);
  // A locked database is retried for up to 5000 ms before a call gives up with SQLITE_BUSY.
  sqlite3_busy_timeout(db, 5000);
  if (!readable(db, code, error)) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return reinterpret_cast<Connection*>(db);
}

void closeFile(Connection* c) { sqlite3_close_v2(raw(c)); }
int32_t errorCode(Connection* c) { return sqlite3_extended_errcode(raw(c)); }
const char* errorText(Connection* c) { return sqlite3_errmsg(raw(c)); }

Statement* prepare(Connection* c, const char* sql, size_t n) {
  sqlite3_stmt* s = nullptr;
  // The return code is not kept. On failure s stays null and the reason is left on the connection
  // for errorCode and errorText.
  sqlite3_prepare_v2(raw(c), sql, int(n), &s, nullptr);
  return wrap(s);
}

void finalize(Statement* s) { sqlite3_finalize(raw(s)); }
bool readOnly(Statement* s) { return sqlite3_stmt_readonly(raw(s)) != 0; }
int32_t reset(Statement* s) { return sqlite3_reset(raw(s)); }
int32_t parameterCount(Statement* s) { return sqlite3_bind_parameter_count(raw(s)); }
int32_t parameterIndex(Statement* s, const char* name) { return sqlite3_bind_parameter_index(raw(s), name); }
int32_t bindNull(Statement* s, int32_t i) { return sqlite3_bind_null(raw(s), i); }
int32_t bindInteger(Statement* s, int32_t i, int64_t v) { return sqlite3_bind_int64(raw(s), i, v); }
int32_t bindDouble(Statement* s, int32_t i, double v) { return sqlite3_bind_double(raw(s), i, v); }
int32_t bindText(Statement* s, int32_t i, const char* t, size_t n) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need not outlive the
  // binding.
  return sqlite3_bind_text64(raw(s), i, t, n, SQLITE_TRANSIENT, SQLITE_UTF8);
}
int32_t bindBlob(Statement* s, int32_t i, const void* b, size_t n) {
  // A null pointer would bind NULL, so an empty Blob is given "" and stays a zero-length BLOB.
  return sqlite3_bind_blob64(raw(s), i, n ? b : "", n, SQLITE_TRANSIENT);
}

StepResult step(Statement* s) {
  // Every result other than a row or the end maps to Error, including busy, constraint and misuse;
  // the detail stays on the connection.
  switch (sqlite3_step(raw(s))) {
    case SQLITE_ROW: return StepResult::Row;
    case SQLITE_DONE: return StepResult::Done;
    default: return StepResult::Error;
  }
}

int32_t columnCount(Statement* s) { return sqlite3_column_count(raw(s)); }
const char* columnName(Statement* s, int32_t i) { return sqlite3_column_name(raw(s), i); }
const char* columnTable(Statement* s, int32_t i) { return sqlite3_column_table_name(raw(s), i); }
const char* columnOrigin(Statement* s, int32_t i) { return sqlite3_column_origin_name(raw(s), i); }

ValueKind columnKind(Statement* s, int32_t i) {
  switch (sqlite3_column_type(raw(s), i)) {
    case SQLITE_INTEGER: return ValueKind::Integer;
    case SQLITE_FLOAT: return ValueKind::Double;
    case SQLITE_TEXT: return ValueKind::Text;
    case SQLITE_BLOB: return ValueKind::Blob;
    // SQLITE_NULL, and any type not listed above, maps to Null.
    default: return ValueKind::Null;
  }
}

int64_t columnInteger(Statement* s, int32_t i) { return sqlite3_column_int64(raw(s), i); }
double columnDouble(Statement* s, int32_t i) { return sqlite3_column_double(raw(s), i); }

const void* columnBytes(Statement* s, int32_t i, size_t* n) {
  // The pointer is taken before the size because sqlite3_column_bytes then measures the value in
  // the form just fetched. Text comes back as UTF-8, and the pointer stays valid only until the
  // next step, reset or finalize.
  const void* p = sqlite3_column_type(raw(s), i) == SQLITE_BLOB ? sqlite3_column_blob(raw(s), i)
                                                                : sqlite3_column_text(raw(s), i);
  *n = size_t(sqlite3_column_bytes(raw(s), i));
  return p;
}

// Autocommit is off exactly while a transaction is open.
bool inTransaction(Connection* c) { return sqlite3_get_autocommit(raw(c)) == 0; }
// Rows are discarded and only the result code is returned; the message stays on the connection.
int32_t run(Connection* c, const char* sql) { return sqlite3_exec(raw(c), sql, nullptr, nullptr, nullptr); }
int32_t begin(Connection* c) { return run(c, "BEGIN"); }
int32_t commit(Connection* c) { return run(c, "COMMIT"); }
int32_t rollback(Connection* c) { return run(c, "ROLLBACK"); }

// Leaves out SQLite's own sqlite_ tables, and the alias gives the result column its name.
const char kTables[] =
    "SELECT name AS TableName FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name";
// One row per column in declaration order. IsPrimary is 1 or 0, "notnull" is quoted because
// NOTNULL is an SQL keyword, and ?1 is bound to the table name.
const char kColumns[] =
    "SELECT name AS ColumnName, type AS FieldType, pk > 0 AS IsPrimary, \"notnull\" AS \"NotNull\","
    " dflt_value AS DefaultValue FROM pragma_table_info(?1) ORDER BY cid";

// sizeof counts the terminating zero, hence the - 1.
Statement* tables(Connection* c) { return prepare(c, kTables, sizeof kTables - 1); }

// A missing table leaves the engine's usual "no such table" on the connection.
Statement* columns(Connection* c, const char* table) {
  // With a null column name, the call only checks that the table exists.
  int rc = sqlite3_table_column_metadata(raw(c), nullptr, table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // This probe statement is compiled only to leave the engine's usual "no such table" error on
    // the connection. %w doubles any double quote in the name, so a"b is quoted as "a""b".
    char* sql = sqlite3_mprintf("SELECT * FROM \"%w\"", table);
    sqlite3_stmt* probe = nullptr;
    sqlite3_prepare_v2(raw(c), sql, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    sqlite3_free(sql);
    return nullptr;
  }
  Statement* s = prepare(c, kColumns, sizeof kColumns - 1);
  if (s) bindText(s, 1, table, std::strlen(table));
  return s;
}

// The three names SQLite accepts for a row's id, compared without regard to ASCII case.
bool isRowId(const std::string& name) {
  return sqlite3_stricmp(name.c_str(), "rowid") == 0 || sqlite3_stricmp(name.c_str(), "oid") == 0 ||
         sqlite3_stricmp(name.c_str(), "_rowid_") == 0;
}

// The table's primary key columns in key order, and whether the key is the
// row id itself (a single INTEGER PRIMARY KEY column).
bool primaryKey(sqlite3* db, const char* table, std::vector<std::string>* names, bool* isRowIdAlias) {
  // The pk column gives each column's position in the key, so ORDER BY pk yields key order. A
  // table without a key gives no names and still returns true.
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk", -1, &s, nullptr))
    return false;
  sqlite3_bind_text(s, 1, table, -1, SQLITE_TRANSIENT);
  std::string type;
  while (sqlite3_step(s) == SQLITE_ROW) {
    names->push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    // Keeps the type of the last row, which matters only when the key has a single column.
    type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  }
  sqlite3_finalize(s);
  *isRowIdAlias = names->size() == 1 && sqlite3_stricmp(type.c_str(), "INTEGER") == 0;
  return true;
}

// Case-insensitive position of name among columns, or -1 when it is absent.
int32_t find(const std::vector<std::string>& columns, const std::string& name) {
  for (size_t i = 0; i < columns.size(); i++)
    if (sqlite3_stricmp(columns[i].c_str(), name.c_str()) == 0) return int32_t(i);
  return -1;
}

// Chooses which of a result's columns identify its row. A row id column, or the alias column, is
// enough on its own; otherwise every key column must be among the result's columns. Example:
// columns {name, id} with id INTEGER PRIMARY KEY give {1}. A key (a, b) with columns {b, x, a}
// gives {2, 0}. A table without a key, or with a key column absent, gives false.
bool rowKey(Connection* c, const char* table, const std::vector<std::string>& columns, std::vector<int32_t>* key) {
  std::vector<std::string> pk;
  bool alias = false;
  if (!primaryKey(raw(c), table, &pk, &alias)) return false;
  for (size_t i = 0; i < columns.size(); i++)
    if (isRowId(columns[i]) || (alias && sqlite3_stricmp(columns[i].c_str(), pk[0].c_str()) == 0)) {
      *key = {int32_t(i)};
      return true;
    }
  key->clear();
  for (const std::string& name : pk) {
    int32_t i = find(columns, name);
    if (i < 0) return false;
    key->push_back(i);
  }
  return !key->empty();
}

// Positional initializer, so the entries must follow the order of Engine's members. SQLITE_VERSION
// is the header's version text.
const Engine kSqlite = {
    "SQLite", SQLITE_VERSION, openFile, closeFile, errorCode, errorText, prepare, finalize, readOnly, reset,
    parameterCount, parameterIndex, bindNull, bindInteger, bindDouble, bindText, bindBlob, step,
    columnCount, columnName, columnTable, columnOrigin, columnKind, columnInteger, columnDouble, columnBytes,
    inTransaction, begin, commit, rollback, tables, columns, rowKey,
};

}  // namespace

// Returns the same static table on every call.
const Engine* builtinEngine() { return &kSqlite; }

}  // namespace qx::db
