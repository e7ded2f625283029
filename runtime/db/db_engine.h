// The engine table: the functions through which the database classes speak
// to a database engine. The built-in engine (SQLite, sqlite_engine.cpp) fills
// one; a database plug-in includes this header, fills its own and hands it
// to PluginRegisterDBEngine, and the classes serve it unchanged. This is
// the one definition of the interface on both sides (docs/plugins.md); a
// plug-in is built with the same C++ compiler and library as the runtime,
// since the table passes std::string and std::vector. Every text crossing this table is UTF-8 with
// an explicit length where it may hold 0 bytes; connections and statements
// are the engine's own opaque records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::db {

struct Connection;
struct Statement;

enum class ValueKind : int32_t { Null, Integer, Double, Text, Blob };
enum class StepResult : int32_t { Row, Done, Error };

// How a file is opened: an existing database, a new one (refused when the
// file exists), or an existing one only for reading.
enum class OpenMode : int32_t { Existing, Create, ReadOnly };

struct Engine {
  const char* name;     // "SQLite"
  const char* version;  // the engine library's version text

  // A connection to the file, or null with the reason in *error.
  Connection* (*open)(const char* path, OpenMode mode, int32_t* code, std::string* error);
  void (*close)(Connection* c);  // statements still open keep it alive until they go

  // The last failure of the connection: the engine's code and its text.
  int32_t (*errorCode)(Connection* c);
  const char* (*errorText)(Connection* c);

  // A compiled statement, or null (error on the connection; an SQL text
  // holding only white space or comments also gives null with code 0).
  Statement* (*prepare)(Connection* c, const char* sql, size_t n);
  void (*finalize)(Statement* s);
  bool (*readOnly)(Statement* s);  // the statement writes nothing
  int32_t (*reset)(Statement* s);  // back to before the first row, bindings kept

  // Parameters: numbered from 1; a name includes its sigil (":name").
  int32_t (*parameterCount)(Statement* s);
  int32_t (*parameterIndex)(Statement* s, const char* name);  // 0 when absent
  int32_t (*bindNull)(Statement* s, int32_t i);
  int32_t (*bindInteger)(Statement* s, int32_t i, int64_t v);
  int32_t (*bindDouble)(Statement* s, int32_t i, double v);
  int32_t (*bindText)(Statement* s, int32_t i, const char* text, size_t n);
  int32_t (*bindBlob)(Statement* s, int32_t i, const void* bytes, size_t n);

  StepResult (*step)(Statement* s);

  // Columns of the current row, numbered from 0.
  int32_t (*columnCount)(Statement* s);
  const char* (*columnName)(Statement* s, int32_t i);
  const char* (*columnTable)(Statement* s, int32_t i);   // null for an expression
  const char* (*columnOrigin)(Statement* s, int32_t i);  // the table's column name, or null
  ValueKind (*columnKind)(Statement* s, int32_t i);
  int64_t (*columnInteger)(Statement* s, int32_t i);
  double (*columnDouble)(Statement* s, int32_t i);
  const void* (*columnBytes)(Statement* s, int32_t i, size_t* n);  // text as UTF-8

  // Transactions: the statements that begin, commit and roll back one, and
  // whether one is open.
  bool (*inTransaction)(Connection* c);
  int32_t (*begin)(Connection* c);
  int32_t (*commit)(Connection* c);
  int32_t (*rollback)(Connection* c);

  // Schema as statements ready to step: the tables (one column TableName),
  // and a table's columns (ColumnName, FieldType, IsPrimary, NotNull,
  // DefaultValue). Null with the error on the connection.
  Statement* (*tables)(Connection* c);
  Statement* (*columns)(Connection* c, const char* table);
  // Which of a table's columns (named as the table names them) identify one
  // row: its row id, or every column of its primary key. False when they
  // do not.
  bool (*rowKey)(Connection* c, const char* table, const std::vector<std::string>& columns,
                 std::vector<int32_t>* key);
};

// What a plug-in hands to ZOLTdbDatabaseFromDBDatabase: its engine (one it
// registered) and a connection that engine opened, or null for a failed
// connection. The runtime takes the connection over (and sets the field to
// null); the record itself stays the plug-in's. The name is what the
// Database's "File" property shows.
struct PluginDatabase {
  const Engine* engine;
  Connection* connection;
  const char* name;
};

// What a plug-in hands to ZOLTdbCursorFromDBCursor: a Database object and a
// statement its engine prepared on that database's connection. The runtime
// takes the statement over.
struct PluginCursor {
  void* database;  // QxObject* of class Database
  Statement* statement;
};

// Engines by name (case-insensitive); the built-in one is always there.
void registerEngine(const Engine* e);
const Engine* findEngine(const char* name);
const Engine* builtinEngine();

}  // namespace qx::db
