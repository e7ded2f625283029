// The DatabaseRecord class: Column(name) as text, the typed setters
// (SetInteger, SetDouble, SetBoolean, SetDate, SetBlob) and SetNull. Reading a column gives its value as text ("" when it was never
// set or is NULL).
#include <strings.h>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "db/db_classes.h"
#include "db/record.h"

namespace qx::db {
namespace {

// Byte offset of the Record pointer inside the object. The static_assert stops the build if the
// DatabaseRecord class has no room for a pointer there.
constexpr int32_t kRecordField = 16;
static_assert(fits(runtime_classes::Id::DatabaseRecord, kRecordField + int32_t(sizeof(Record*))));

void destroyRecord(QxObject* o, QxClass*) {
  // An object that was never used holds null here, which delete ignores. Clearing the field
  // afterwards keeps the Record from being freed twice.
  delete objects::field<Record*>(o, kRecordField);
  objects::field<Record*>(o, kRecordField) = nullptr;
}

Record& checkedRecord(QxObject* o) {
  // The null check must come first because recordOf reads the field without one.
  if (!o) exceptions::raiseNew("NilObjectException");
  return recordOf(o);
}

// Names are matched with strcasecmp. Setting a name again in another case replaces the value and
// keeps the first spelling, and a new name is appended, so names and values stay parallel and in
// first-set order. Example: putting "Id" and then "ID" leaves one entry, named "Id", holding the
// second value.
void put(QxObject* o, QxString* name, Value v) {
  Record& r = checkedRecord(o);
  std::string n = code_page::toUtf8(name);
  for (size_t i = 0; i < r.names.size(); i++)
    if (strcasecmp(r.names[i].c_str(), n.c_str()) == 0) {
      r.values[i] = std::move(v);
      return;
    }
  r.names.push_back(n);
  r.values.push_back(std::move(v));
}

// The pointer points into r.values and stays valid only until a later put appends. The result is
// nullptr when the name was never set.
const Value* get(QxObject* o, QxString* name) {
  Record& r = checkedRecord(o);
  std::string n = code_page::toUtf8(name);
  for (size_t i = 0; i < r.names.size(); i++)
    if (strcasecmp(r.names[i].c_str(), n.c_str()) == 0) return &r.values[i];
  return nullptr;
}

}  // namespace

// Makes the Record at first use; o must not be null.
Record& recordOf(QxObject* o) {
  Record*& r = objects::field<Record*>(o, kRecordField);
  if (!r) r = new Record;
  return *r;
}

}  // namespace qx::db

// Declared here so that kTupleMethods can take the addresses of these functions.
extern "C" int32_t databaseRecordFieldCount(QxObject* r);
extern "C" QxString* databaseRecordGetIndString(QxObject* r, int32_t column);

namespace qx::db {
namespace {

// The methods a bound list finds by name on a row (tupleInterface).
const QxMethodRecord kTupleMethods[] = {
    classes::methodRow("FieldCount", reinterpret_cast<void*>(databaseRecordFieldCount)),
    classes::methodRow("getIndString", reinterpret_cast<void*>(databaseRecordGetIndString)),
};

}  // namespace
}  // namespace qx::db

extern const QxClassBehaviour qxClass_DatabaseRecord = {
    nullptr, qx::db::destroyRecord, nullptr, 0, QX_ROWS(qx::db::kTupleMethods), nullptr, 0, nullptr, 0,
};

using namespace qx::db;

extern "C" {

QxString* getDatabaseRecordColumn(QxObject* o, QxString* name) {
  const Value* v = get(o, name);
  // A name that was never set and a NULL value both give nullptr.
  return v ? toString(v->kind, v->bytes.data(), v->bytes.size(), v->integer, v->real) : nullptr;
}
void setDatabaseRecordColumn(QxObject* o, QxString* name, QxString* value) { put(o, name, textValue(value)); }

// The 32-bit argument is stored as a 64-bit Integer.
void databaseRecordSetInteger(QxObject* o, QxString* name, int32_t value) { put(o, name, integerValue(value)); }
void databaseRecordSetDouble(QxObject* o, QxString* name, double value) { put(o, name, doubleValue(value)); }
// Stored as 1 or 0, the same way variantValue stores a Boolean.
void databaseRecordSetBoolean(QxObject* o, QxString* name, int32_t value) { put(o, name, integerValue(value != 0)); }
void databaseRecordSetDate(QxObject* o, QxString* name, QxObject* date) {
  // A nil Date stores NULL instead of text.
  if (!date) put(o, name, Value{});
  else {
    Value v;
    v.kind = ValueKind::Text;
    // Uses the same text form that variantValue gives a Date.
    v.bytes = dateText(date);
    put(o, name, v);
  }
}
// Stores the raw bytes, without code page conversion.
void databaseRecordSetBlob(QxObject* o, QxString* name, QxString* bytes) { put(o, name, blobValue(bytes)); }
void databaseRecordSetNull(QxObject* o, QxString* name) { put(o, name, Value{}); }

}  // extern "C"
