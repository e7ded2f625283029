// Cursors as the data source of a list or popup (BindList): a cursor offers
// its rows through ListInterface (GetCount, GetRow from 0), each row a new
// DatabaseRecord holding the row's columns, which offers them through
// tupleInterface (FieldCount, getIndString from 1). A forward cursor keeps
// its rows in memory from the first GetCount on.
#include <mutex>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "db/db_classes.h"
#include "db/record.h"

namespace qx::db {
namespace {

using runtime_classes::Id;

// The interfaces join the classes at the first cursor or row made, once the
// interface classes exist.
void joinInterfaces() {
  static std::once_flag once;
  std::call_once(once, [] {
    classes::pushInterface(runtime_classes::get(Id::DatabaseCursor), runtime_classes::get(Id::ListInterface));
    classes::pushInterface(runtime_classes::get(Id::ScrollableCursor), runtime_classes::get(Id::ListInterface));
    classes::pushInterface(runtime_classes::get(Id::DatabaseRecord), runtime_classes::get(Id::TupleInterface));
  });
}

}  // namespace

void offerRows() { joinInterfaces(); }

}  // namespace qx::db

using namespace qx::db;

extern "C" {

int32_t cursorGetCount(QxObject* o) {
  Cursor* c = cursorOf(o);
  holdRows(c);
  return int32_t(c->rows.size());
}

// Row index (from 0) as a new DatabaseRecord; Nil outside the rows.
QxObject* cursorGetRow(QxObject* o, int32_t index) {
  Cursor* c = cursorOf(o);
  holdRows(c);
  if (index < 0 || index >= int32_t(c->rows.size())) return nullptr;
  joinInterfaces();
  QxObject* r = qx::objects::create(qx::runtime_classes::get(Id::DatabaseRecord));
  Record& record = recordOf(r);
  record.names = c->names;
  record.values = c->rows[size_t(index)];
  return r;
}

int32_t databaseRecordFieldCount(QxObject* r) {
  if (!r) qx::exceptions::raiseNew("NilObjectException");
  return int32_t(recordOf(r).names.size());
}

// The text of column (from 1); "" outside the columns.
QxString* databaseRecordGetIndString(QxObject* r, int32_t column) {
  if (!r) qx::exceptions::raiseNew("NilObjectException");
  Record& record = recordOf(r);
  if (column < 1 || column > int32_t(record.values.size())) return nullptr;
  const Value& v = record.values[size_t(column - 1)];
  return toString(v.kind, v.bytes.data(), v.bytes.size(), v.integer, v.real);
}

}  // extern "C"
