// The native side of a Database object: the engine and connection behind
// it, its lock (every call on one database is serialized, whichever thread
// makes it), its error state, and the operations the classes build on. The
// error state holds the engine's code and its text (UTF-8); every operation
// sets it on failure and clears it on success.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/objects.h"
#include "db/db_engine.h"
#include "db/db_values.h"

namespace qx::db {

struct Cursor;

struct Database {
  const Engine* engine = nullptr;
  Connection* connection = nullptr;  // null once closed
  std::recursive_mutex lock;
  std::string path;  // as given to the engine
  int32_t errorCode = 0;
  std::string errorText;
};

// Error codes of this runtime's own (not the engine's) failures.
constexpr int32_t kClosedError = -1;    // the database was closed
constexpr int32_t kArgumentError = -2;  // a parameter, table or column the call cannot use
constexpr int32_t kEditError = -3;      // a cursor row that cannot be edited

// Database object layout after the header: the path text and the two values
// of a project item, then the native record.
constexpr int32_t kPathField = 16;    // QxString*, one count held
constexpr int32_t kNativeField = 28;  // Database*, owned

Database* native(QxObject* db);  // null for nil
QxObject* makeObject(Database* d, QxString* path);  // one count for the caller

// Opens a file; null with the reason in *code and *text.
Database* open(const Engine* e, const std::string& path, OpenMode mode, int32_t* code, std::string* text);
void close(Database* d);  // rolls back what was not committed

// True while open; a closed database gets the error state and false.
bool usable(Database* d);
void setError(Database* d, int32_t code, const std::string& text);
void clearError(Database* d);
void takeEngineError(Database* d);  // the connection's last failure

// A compiled statement, null with the error state set; prepare also begins
// the implicit transaction when the statement writes (beginFor alone does
// that for a statement run again).
Statement* compile(Database* d, const std::string& sql);
Statement* prepare(Database* d, const std::string& sql);
bool beginFor(Database* d, Statement* s, const std::string& sql);
bool bind(Database* d, Statement* s, int32_t index, const Value& v);
bool bindAll(Database* d, Statement* s, const std::vector<Value>& values);
// Steps a statement to its end (rows are skipped); false with the error set.
bool runToEnd(Database* d, Statement* s);

// A table or column name as an SQL identifier, in double quotes.
std::string quotedName(const std::string& name);

bool execute(Database* d, const std::string& sql, const std::vector<Value>& values);
bool commit(Database* d);
bool rollback(Database* d);

}  // namespace qx::db
