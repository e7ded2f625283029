// The host functions that serve database plug-ins: registering an engine,
// turning the plug-in's connection and statement into the runtime's
// Database and DatabaseCursor objects, setting a Database's error state,
// and the data-source registrations, which are only recorded (a design
// environment would list them; a running program has no use for them).
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/db_classes.h"
#include "db/db_engine.h"
#include "db/db_plugin_hooks.h"

namespace qx::db {
namespace {

std::mutex gSourcesLock;
std::vector<DataSource>& sources() {
  static std::vector<DataSource> list;
  return list;
}

void record(const char* kind, const char* name) {
  std::lock_guard<std::mutex> guard(gSourcesLock);
  sources().push_back({kind, name ? name : ""});
}

// An engine that a plug-in registered (never the built-in one).
bool registered(const Engine* e) { return e && e->name && e != builtinEngine() && findEngine(e->name) == e; }

}  // namespace

std::vector<DataSource> dataSources() {
  std::lock_guard<std::mutex> guard(gSourcesLock);
  return sources();
}

}  // namespace qx::db

using namespace qx::db;

extern "C" {

// Registers a plug-in's engine table; a second engine of a name already
// known (the built-in "SQLite" included) is refused.
void PluginRegisterDBEngine(const Engine* e) {
  if (e && e->name && !findEngine(e->name)) registerEngine(e);
}

// The cursor operations are part of the engine table: accepted, nothing to do.
void PluginRegisterDBCursor(void*) {}

void RegisterDataSource(const char* name) { record("DataSource", name); }
void RegisterDataSourceInterface(const char* name) { record("DataSourceInterface", name); }
void DesignAddDataSource(const char* name) { record("DesignDataSource", name); }

// The error state of a Database object (ErrorCode, ErrorMessage in UTF-8).
void ZOLTDatabaseSetError(QxObject* database, int32_t code, const char* text) {
  if (!database) return;
  Database* d = native(database);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  setError(d, code, text ? text : "");
}

// A Database object (one count for the caller) over the plug-in's
// connection, Nil for a record of an engine no plug-in registered.
QxObject* ZOLTdbDatabaseFromDBDatabase(PluginDatabase* p) {
  if (!p || !registered(p->engine)) return nullptr;
  Database* d = new Database;
  d->engine = p->engine;
  d->connection = p->connection;
  d->path = p->name ? p->name : "";
  p->connection = nullptr;
  if (!d->connection) setError(d, kClosedError, "The database is not connected.");
  return adopt(d);
}

// A DatabaseCursor object (one count for the caller) over the plug-in's
// statement, Nil when the database is no plug-in engine's.
QxObject* ZOLTdbCursorFromDBCursor(PluginCursor* p) {
  if (!p || !p->database || !p->statement) return nullptr;
  QxObject* o = static_cast<QxObject*>(p->database);
  Database* d = native(o);
  if (!registered(d->engine) || !d->connection) return nullptr;
  Statement* s = p->statement;
  p->statement = nullptr;
  return makeCursor(o, s, false);
}

}  // extern "C"
