// The Database class: creating and opening database files, SQL statements
// with and without parameters, records, schema cursors, transactions, the
// error state and the database's properties. A Database from a project item
// holds only its path until first used; it is then opened relative to the
// application's folder.
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "db/cursor.h"
#include "db/database.h"
#include "db/db_classes.h"
#include "files/folder_item.h"
#include "platform/file_system.h"

namespace qx::db {
namespace {

static_assert(fits(runtime_classes::Id::Database, kNativeField + int32_t(sizeof(Database*))));

// Open databases, for the report of what is dropped when the program ends.
std::mutex gOpenLock;
std::set<Database*>& openDatabases() {
  static std::set<Database*> set;
  return set;
}
std::string gOpenError;  // why the last create or open gave Nil (String bytes)
constexpr char kInMemory[] = ":memory:";

// The file's path in String bytes; "" for a database in memory.
std::string fileName(Database* d) { return d->path == kInMemory ? std::string() : folder::fromFileSystem(d->path); }
std::string shownName(Database* d) { return d->path == kInMemory ? std::string("in memory") : d->path; }

void dropUncommittedAtExit() {
  std::lock_guard<std::mutex> guard(gOpenLock);
  for (Database* d : openDatabases()) {
    std::lock_guard<std::recursive_mutex> inner(d->lock);
    if (d->connection && d->engine->inTransaction(d->connection))
      std::fprintf(stderr, "QX: changes to the database %s that were not committed are rolled back at exit.\n",
                   shownName(d).c_str());
    close(d);
  }
}

// The set is made before the exit handler is registered, so that it is
// still there when the handler runs.
void remember(Database* d) {
  std::lock_guard<std::mutex> guard(gOpenLock);
  std::set<Database*>& open = openDatabases();
  static bool registered = (std::atexit(dropUncommittedAtExit), true);
  (void)registered;
  open.insert(d);
}

void forget(Database* d) {
  std::lock_guard<std::mutex> guard(gOpenLock);
  openDatabases().erase(d);
}

void destroyDatabase(QxObject* o, QxClass*) {
  if (Database* d = objects::field<Database*>(o, kNativeField)) {
    forget(d);
    {
      std::lock_guard<std::recursive_mutex> guard(d->lock);
      if (d->connection && d->engine->inTransaction(d->connection))
        std::fprintf(stderr, "QX: changes to the database %s that were not committed are rolled back.\n",
                     shownName(d).c_str());
    }
    close(d);
    delete d;
  }
  objects::field<Database*>(o, kNativeField) = nullptr;
  RuntimeUnlockString(objects::field<QxString*>(o, kPathField));
  objects::field<QxString*>(o, kPathField) = nullptr;
}

// A project item's database, opened at its first use: a missing file is
// created. A Database made with New has no path: it is a new database in
// memory. The failure is the object's error state.
Database* openAttached(QxObject* o) {
  QxString* path = objects::field<QxString*>(o, kPathField);
  std::string name(strings::text(path), size_t(strings::length(path)));
  std::string full = name.empty() ? kInMemory : name[0] == '/' ? name : folder::applicationFolder() + "/" + name;
  int32_t code = 0;
  std::string text;
  Database* d = open(findEngine("SQLite"), folder::toFileSystem(full), OpenMode::Existing, &code, &text);
  if (!d) d = open(findEngine("SQLite"), folder::toFileSystem(full), OpenMode::Create, &code, &text);
  if (!d) {
    d = new Database;
    d->engine = findEngine("SQLite");
    d->path = full;
    setError(d, code, text);
  }
  remember(d);
  objects::field<Database*>(o, kNativeField) = d;
  return d;
}

QxObject* openFolderItem(QxObject* item, OpenMode mode) {
  if (!item) exceptions::raiseNew("NilObjectException");
  std::string path = folder::fileSystemPath(item);
  int32_t code = 0;
  std::string text;
  platform::FileInfo info;
  if (mode == OpenMode::Create && platform::fileInfo(path.c_str(), &info)) text = "a file of that name exists already";
  Database* d = path.empty() || !text.empty() ? nullptr : open(findEngine("SQLite"), path, mode, &code, &text);
  if (!d) {
    std::lock_guard<std::mutex> guard(gOpenLock);
    gOpenError = path.empty() ? std::string("The file has no usable path.") : folder::fromFileSystem(path) + ": " + text;
    return nullptr;
  }
  remember(d);
  QxString* name = strings::make(path.data(), int32_t(path.size()));
  QxObject* o = makeObject(d, name);
  RuntimeUnlockString(name);
  return o;
}

}  // namespace

Database* native(QxObject* o) {
  if (!o) return nullptr;
  Database* d = objects::field<Database*>(o, kNativeField);
  return d ? d : openAttached(o);
}

QxObject* makeObject(Database* d, QxString* path) {
  QxObject* o = objects::create(runtime_classes::get(runtime_classes::Id::Database));
  objects::field<QxString*>(o, kPathField) = strings::retain(path);
  objects::field<Database*>(o, kNativeField) = d;
  return o;
}

QxObject* adopt(Database* d) {
  remember(d);
  QxString* name = strings::make(d->path.data(), int32_t(d->path.size()));
  QxObject* o = makeObject(d, name);
  RuntimeUnlockString(name);
  return o;
}

Database* checked(QxObject* o) {
  if (!o) exceptions::raiseNew("NilObjectException");
  return native(o);
}

std::string sqlText(QxString* sql) { return code_page::toUtf8(sql); }

}  // namespace qx::db

extern const QxClassBehaviour qxClass_Database = {
    nullptr, qx::db::destroyDatabase, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

using namespace qx::db;

extern "C" {

// CreateDatabaseFile(f): a new, empty database file; Nil when the file
// exists already or cannot be made.
QxObject* newZOLTDatabase(QxObject* item) { return openFolderItem(item, OpenMode::Create); }
// OpenDatabaseFile(f): an existing database file; Nil when it is missing or
// no database.
QxObject* openZOLTDatabase(QxObject* item) { return openFolderItem(item, OpenMode::Existing); }
QxObject* databaseOpenReadOnly(QxObject* item) { return openFolderItem(item, OpenMode::ReadOnly); }

QxString* databaseOpenErrorGetter() {
  std::lock_guard<std::mutex> guard(gOpenLock);
  return qx::strings::make(gOpenError.data(), int32_t(gOpenError.size()));
}

void databaseSQLExecute(QxObject* o, QxString* sql) { execute(checked(o), sqlText(sql), {}); }

void databaseClose(QxObject* o) {
  Database* d = checked(o);
  close(d);
  clearError(d);
}

void databaseCommit(QxObject* o) { commit(checked(o)); }
void databaseRollback(QxObject* o) { rollback(checked(o)); }

int32_t databaseErrorGetter(QxObject* o, int32_t) { return checked(o)->errorCode != 0; }
int32_t databaseErrorCodeGetter(QxObject* o, int32_t) { return checked(o)->errorCode; }
QxString* databaseErrorStringGetter(QxObject* o, int32_t) {
  Database* d = checked(o);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  return qx::code_page::fromUtf8(d->errorText.data(), d->errorText.size());
}

// Properties by name: "File" (the path), "Engine" (the engine's name),
// "Version" (its version), "InTransaction" ("True" or "False"); "" for
// another name.
QxString* getDatabaseProperty(QxObject* o, QxString* name) {
  Database* d = checked(o);
  std::lock_guard<std::recursive_mutex> guard(d->lock);
  std::string value;
  if (qx::strings::keywordEqualsC(name, "File")) value = fileName(d);
  else if (qx::strings::keywordEqualsC(name, "Engine")) value = d->engine->name;
  else if (qx::strings::keywordEqualsC(name, "Version")) value = d->engine->version;
  else if (qx::strings::keywordEqualsC(name, "InTransaction"))
    value = d->connection && d->engine->inTransaction(d->connection) ? "True" : "False";
  return qx::strings::make(value.data(), int32_t(value.size()));
}

}  // extern "C"
