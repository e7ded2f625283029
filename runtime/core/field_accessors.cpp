// Generic field accessors by byte position, with the reference counting of
// String and object fields.
#include "core/field_accessors.h"

#include "core/exceptions.h"

namespace {

// Compiled code tests for nil before it calls an accessor; runtime tables
// may not, so a nil object raises instead of faulting.
void requireObject(QxObject* o) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
}

}  // namespace

using qx::objects::field;

extern "C" QxString* stringGetter(QxObject* o, int32_t pos) {
  requireObject(o);
  return qx::strings::retain(field<QxString*>(o, pos));
}

extern "C" void stringSetter(QxObject* o, int32_t pos, QxString* s) {
  requireObject(o);
  QxString*& slot = field<QxString*>(o, pos);
  QxString* old = slot;
  slot = qx::strings::retain(s);
  RuntimeUnlockString(old);
}

extern "C" QxObject* objGetter(QxObject* o, int32_t pos) {
  requireObject(o);
  QxObject* v = field<QxObject*>(o, pos);
  qx::objects::retain(v);
  return v;
}

extern "C" void objSetter(QxObject* o, int32_t pos, QxObject* v) {
  requireObject(o);
  QxObject*& slot = field<QxObject*>(o, pos);
  QxObject* old = slot;
  qx::objects::retain(v);
  slot = v;
  qx::objects::release(old);
}

namespace qx::fields {

int32_t intGetter(QxObject* o, int32_t pos) {
  requireObject(o);
  return field<int32_t>(o, pos);
}
void intSetter(QxObject* o, int32_t pos, int32_t v) {
  requireObject(o);
  field<int32_t>(o, pos) = v;
}
int32_t shortGetter(QxObject* o, int32_t pos) {
  requireObject(o);
  return field<int16_t>(o, pos);
}
void shortSetter(QxObject* o, int32_t pos, int32_t v) {
  requireObject(o);
  field<int16_t>(o, pos) = static_cast<int16_t>(v);
}
int32_t byteGetter(QxObject* o, int32_t pos) {
  requireObject(o);
  return field<int8_t>(o, pos);
}
void byteSetter(QxObject* o, int32_t pos, int32_t v) {
  requireObject(o);
  field<int8_t>(o, pos) = static_cast<int8_t>(v);
}

QxString* booleanToText(int32_t b) { return qx::strings::fromCString(b ? "True" : "False"); }

int32_t textToBoolean(QxString* s) { return qx::strings::keywordEqualsC(s, "True") ? 1 : 0; }

}  // namespace qx::fields

// The same accessors as entry points of this runtime, for the properties
// that compiled code reads and writes through a field's position.
extern "C" int32_t intFieldGetter(QxObject* o, int32_t pos) { return qx::fields::intGetter(o, pos); }
extern "C" void intFieldSetter(QxObject* o, int32_t pos, int32_t v) { qx::fields::intSetter(o, pos, v); }
extern "C" int32_t shortFieldGetter(QxObject* o, int32_t pos) { return qx::fields::shortGetter(o, pos); }
extern "C" void shortFieldSetter(QxObject* o, int32_t pos, int32_t v) { qx::fields::shortSetter(o, pos, v); }
extern "C" int32_t booleanFieldGetter(QxObject* o, int32_t pos) { return qx::fields::byteGetter(o, pos) != 0; }
extern "C" void booleanFieldSetter(QxObject* o, int32_t pos, int32_t v) { qx::fields::byteSetter(o, pos, (v & 0xFF) != 0); }
