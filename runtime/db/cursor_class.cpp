// The DatabaseCursor and ScrollableCursor classes: moving over the rows,
// their fields by name or position, editing the row stood on, and closing.
// Both classes hold a native cursor at the same field and share every
// entry point; only a ScrollableCursor moves back.
#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "db/cursor_field.h"
#include "db/db_classes.h"

namespace qx::db {
namespace {

static_assert(fits(runtime_classes::Id::DatabaseCursor, kCursorField + int32_t(sizeof(Cursor*))));
static_assert(fits(runtime_classes::Id::ScrollableCursor, kCursorField + int32_t(sizeof(Cursor*))));

void destroyCursor(QxObject* o, QxClass*) {
  if (Cursor* c = objects::field<Cursor*>(o, kCursorField)) {
    closeCursor(c);
    objects::release(c->database);
    delete c;
  }
  objects::field<Cursor*>(o, kCursorField) = nullptr;
}

}  // namespace

// A cursor made with New has no rows behind it: using it raises as a Nil
// cursor does.
Cursor* cursorOf(QxObject* o) {
  if (!o) exceptions::raiseNew("NilObjectException");
  Cursor* c = objects::field<Cursor*>(o, kCursorField);
  if (!c) exceptions::raiseNewWithMessage("NilObjectException", "The cursor comes from no query (cursors are made by SQLSelect).");
  return c;
}

QxObject* makeCursor(QxObject* database, Statement* s, bool scrollable) {
  Cursor* c = openCursor(database, s, scrollable);
  if (!c) return nullptr;
  offerRows();
  auto id = scrollable ? runtime_classes::Id::ScrollableCursor : runtime_classes::Id::DatabaseCursor;
  QxObject* o = objects::create(runtime_classes::get(id));
  objects::field<Cursor*>(o, kCursorField) = c;
  return o;
}

}  // namespace qx::db

extern "C" int32_t cursorGetCount(QxObject* o);
extern "C" QxObject* cursorGetRow(QxObject* o, int32_t index);

namespace qx::db {
namespace {

// The methods a bound list finds by name (ListInterface).
const QxMethodRecord kListMethods[] = {
    classes::methodRow("GetCount", reinterpret_cast<void*>(cursorGetCount)),
    classes::methodRow("GetRow", reinterpret_cast<void*>(cursorGetRow)),
};

}  // namespace
}  // namespace qx::db

extern const QxClassBehaviour qxClass_DatabaseCursor = {
    nullptr, qx::db::destroyCursor, nullptr, 0, QX_ROWS(qx::db::kListMethods), nullptr, 0, nullptr, 0,
};
extern const QxClassBehaviour qxClass_ScrollableCursor = {
    nullptr, qx::db::destroyCursor, nullptr, 0, QX_ROWS(qx::db::kListMethods), nullptr, 0, nullptr, 0,
};

using namespace qx::db;

extern "C" {

int32_t cursorEOFGetter(QxObject* o, int32_t) { return cursorOf(o)->eof; }
int32_t cursorBOFGetter(QxObject* o, int32_t) { return cursorOf(o)->bof; }
int32_t cursorFieldCount(QxObject* o, int32_t) { return int32_t(cursorOf(o)->names.size()); }
int32_t cursorRowCountGetter(QxObject* o, int32_t) { return rowCount(cursorOf(o)); }
void cursorMoveNext(QxObject* o) { moveNext(cursorOf(o)); }
void cursorMovePrevious(QxObject* o) { movePrevious(cursorOf(o)); }
void cursorMoveFirst(QxObject* o) { moveFirst(cursorOf(o)); }
void cursorMoveLast(QxObject* o) { moveLast(cursorOf(o)); }
void cursorClose(QxObject* o) { closeCursor(cursorOf(o)); }
void cursorEdit(QxObject* o) { edit(cursorOf(o)); }
void cursorUpdate(QxObject* o) { update(cursorOf(o)); }
void cursorDeleteRecord(QxObject* o) { deleteRow(cursorOf(o)); }

// The field of that name (any case), or Nil with the error state set.
QxObject* cursorGetFieldByName(QxObject* o, QxString* name) {
  Cursor* c = cursorOf(o);
  int32_t i = columnOf(c, qx::code_page::toUtf8(name).c_str());
  if (i < 0) {
    setError(c->db, kArgumentError, "The cursor has no column " + qx::code_page::toUtf8(name) + ".");
    return nullptr;
  }
  return makeField(o, i);
}

// The field at a position from 1, or Nil with the error state set.
QxObject* cursorGetFieldByIndex(QxObject* o, int32_t index) {
  Cursor* c = cursorOf(o);
  if (index < 1 || index > int32_t(c->names.size())) {
    setError(c->db, kArgumentError, "The cursor has no column " + std::to_string(index) + ".");
    return nullptr;
  }
  return makeField(o, index - 1);
}

}  // extern "C"
