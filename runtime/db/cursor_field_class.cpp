// The DatabaseCursorField class: the column's Name, its value as text
// (StringValue, GetString/SetString), as stored (NativeValue: a BLOB's bytes,
// text as UTF-8), typed (IntegerValue, DoubleValue, BooleanValue, DateValue)
// and whether it is SQL NULL (IsNull, SetNull). Setting a value needs the
// cursor's Edit first; Update writes it.
#include <cstdlib>
#include <cstring>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "db/cursor_field.h"
#include "db/db_classes.h"
#include "files/date_object.h"

namespace qx::db {
namespace {

constexpr int32_t kOwnerField = 16;   // the cursor object, one count held
constexpr int32_t kColumnField = 20;  // from 0
// Checks at compile time that the class has room for the column slot, the later of the two fields.
static_assert(fits(runtime_classes::Id::DatabaseCursorField, kColumnField + int32_t(sizeof(int32_t))));

// Drops the count that makeField took, so a field keeps its cursor object alive for as long as the
// field exists.
void destroyField(QxObject* o, QxClass*) {
  objects::release(objects::field<QxObject*>(o, kOwnerField));
  objects::field<QxObject*>(o, kOwnerField) = nullptr;
}

struct Place {
  Cursor* cursor;
  int32_t column;
};

// Each access goes through cursorOf, so a field of a cursor made by New raises NilObjectException.
Place placeOf(QxObject* f) {
  if (!f) exceptions::raiseNew("NilObjectException");
  return {cursorOf(objects::field<QxObject*>(f, kOwnerField)), objects::field<int32_t>(f, kColumnField)};
}

QxString* text(Place p) {
  size_t n = 0;
  ValueKind k = kindAt(p.cursor, p.column);
  // Fetches only the part of the value that its kind uses: bytes for Text and Blob, and the number
  // for Integer or Double.
  const void* bytes = k == ValueKind::Text || k == ValueKind::Blob ? bytesAt(p.cursor, p.column, &n) : nullptr;
  return toString(k, bytes, n, k == ValueKind::Integer ? integerAt(p.cursor, p.column) : 0,
                  k == ValueKind::Double ? doubleAt(p.cursor, p.column) : 0);
}

void store(QxObject* f, Value v) {
  Place p = placeOf(f);
  // setValue's result is dropped: without Edit first, the value is lost and only the database's
  // error state records it.
  setValue(p.cursor, p.column, v);
}

}  // namespace

// The field stores only the cursor object and a column index, so every read sees the row the
// cursor stands on at that moment.
QxObject* makeField(QxObject* cursor, int32_t column) {
  QxObject* o = objects::create(runtime_classes::get(runtime_classes::Id::DatabaseCursorField));
  objects::retain(cursor);
  objects::field<QxObject*>(o, kOwnerField) = cursor;
  objects::field<int32_t>(o, kColumnField) = column;
  return o;
}

}  // namespace qx::db

extern const QxClassBehaviour qxClass_DatabaseCursorField = {
    nullptr, qx::db::destroyField, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

using namespace qx::db;

extern "C" {

QxString* cursorFieldNameGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  const std::string& name = p.cursor->names[size_t(p.column)];
  return qx::code_page::fromUtf8(name.data(), name.size());
}

QxString* cursorFieldStringValueGetter(QxObject* f, int32_t) { return text(placeOf(f)); }
void cursorFieldStringValueSetter(QxObject* f, int32_t, QxString* s) { store(f, textValue(s)); }
QxString* databaseCursorFieldGetString(QxObject* f) { return text(placeOf(f)); }
void databaseCursorFieldSetString(QxObject* f, QxString* s) { store(f, textValue(s)); }

QxString* cursorFieldNativeValueGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  ValueKind k = kindAt(p.cursor, p.column);
  // Text and Blob come back as their stored bytes, with text left as UTF-8; every other kind comes
  // back as text.
  if (k != ValueKind::Text && k != ValueKind::Blob) return text(p);
  size_t n = 0;
  const void* bytes = bytesAt(p.cursor, p.column, &n);
  // An empty Text or Blob gives Nil rather than an empty String.
  return n ? qx::strings::make(bytes, int32_t(n)) : nullptr;
}
void cursorFieldNativeValueSetter(QxObject* f, int32_t, QxString* s) { store(f, blobValue(s)); }

int32_t cursorFieldIntegerValueGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  return int32_t(integerAt(p.cursor, p.column));
}
void cursorFieldIntegerValueSetter(QxObject* f, int32_t, int32_t v) { store(f, integerValue(v)); }

double cursorFieldDoubleValueGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  return doubleAt(p.cursor, p.column);
}
void cursorFieldDoubleValueSetter(QxObject* f, int32_t, double v) { store(f, doubleValue(v)); }

// True for a non-zero number and for the texts "True", "Yes" and "1".
int32_t cursorFieldBooleanValueGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  ValueKind k = kindAt(p.cursor, p.column);
  // Numbers are compared as doubles, so 0.5 reads as true.
  if (k == ValueKind::Integer || k == ValueKind::Double) return doubleAt(p.cursor, p.column) != 0;
  QxString* s = text(p);
  bool yes = qx::strings::keywordEqualsC(s, "True") || qx::strings::keywordEqualsC(s, "Yes") ||
             qx::strings::keywordEqualsC(s, "1");
  // The String that text returned belongs to this function and is released once it has been
  // tested.
  RuntimeUnlockString(s);
  return yes;
}
// Stores an Integer 1 or 0, whatever non-zero value was passed in.
void cursorFieldBooleanValueSetter(QxObject* f, int32_t, int32_t v) { store(f, integerValue(v != 0)); }

// A new Date for a text "YYYY-MM-DD[ HH:MM:SS]"; Nil for NULL or other text.
QxObject* cursorFieldDateValueGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  // Only a Text value can hold a date; an Integer or Double column gives Nil.
  if (kindAt(p.cursor, p.column) != ValueKind::Text) return nullptr;
  size_t n = 0;
  const void* bytes = bytesAt(p.cursor, p.column, &n);
  int64_t ticks = 0;
  if (!parseDate(static_cast<const char*>(bytes), n, &ticks)) return nullptr;
  QxObject* d = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Date));
  qx::dates::setValue(d, ticks);
  return d;
}
void cursorFieldDateValueSetter(QxObject* f, int32_t, QxObject* date) {
  // Nil stores SQL NULL, and a Date is stored as the Text that dateText makes from it.
  if (!date) store(f, Value{});
  else {
    Value v;
    v.kind = ValueKind::Text;
    v.bytes = dateText(date);
    store(f, v);
  }
}

int32_t cursorFieldIsNullGetter(QxObject* f, int32_t) {
  Place p = placeOf(f);
  // At EOF or BOF this also reports true, because kindAt gives Null for a column it cannot read.
  return kindAt(p.cursor, p.column) == ValueKind::Null;
}
void cursorFieldSetNull(QxObject* f) { store(f, Value{}); }

}  // extern "C"
