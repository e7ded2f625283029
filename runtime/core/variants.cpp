// Variants: creation from each kind, kind tests and conversions, and the
// destructor that releases a held String or object.
#include "core/variants.h"

#include "core/library_raise.h"
#include "core/runtime_classes.h"
#include "core/string_library.h"

using namespace qx;
using namespace qx::var;

namespace qx::var {
namespace {

int32_t& kindOf(QxObject* v) { return obj::field<int32_t>(v, kKindField); }
template <typename T>
T& valueOf(QxObject* v) {
  return obj::field<T>(v, kValueField);
}

QxObject* make(Kind kind) {
  QxObject* v = obj::create(rtc::get(rtc::Id::Variant));
  kindOf(v) = kind;
  return v;
}

void destroyVariant(QxObject* v, QxClass*) {
  if (kindOf(v) == kString) RuntimeUnlockString(valueOf<QxString*>(v));
  if (kindOf(v) == kObject) obj::release(valueOf<QxObject*>(v));
  valueOf<QxObject*>(v) = nullptr;
  kindOf(v) = kNull;
}

}  // namespace
}  // namespace qx::var

extern const QxClassBehaviour qxClass_Variant = {
    nullptr, qx::var::destroyVariant, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

QxObject* intToVariant(int32_t x) {
  QxObject* v = var::make(kInteger);
  var::valueOf<int32_t>(v) = x;
  return v;
}

QxObject* doubleToVariant(double x) {
  QxObject* v = var::make(kDouble);
  var::valueOf<double>(v) = x;
  return v;
}

QxObject* stringToVariant(QxString* x) {
  QxObject* v = var::make(kString);
  var::valueOf<QxString*>(v) = str::retain(x);
  return v;
}

QxObject* objectToVariant(QxObject* x) {
  QxObject* v = var::make(kObject);
  obj::retain(x);
  var::valueOf<QxObject*>(v) = x;
  return v;
}

QxObject* booleanToVariant(int32_t x) {
  QxObject* v = var::make(kBoolean);
  var::valueOf<int32_t>(v) = x;
  return v;
}

QxObject* getNilVariant() { return var::make(kNull); }

int32_t VarType(QxObject* v) { return v ? var::kindOf(v) : 0; }

int32_t IsNumeric(QxObject* v) { return v && (var::kindOf(v) == kInteger || var::kindOf(v) == kDouble); }

int32_t IsNull(QxObject* v) { return v && var::kindOf(v) == kNull; }

int32_t variantToInt(QxObject* v) {
  switch (var::kindOf(v)) {
    case kInteger: return var::valueOf<int32_t>(v);
    case kDouble: return FPToInt(var::valueOf<double>(v));
    case kBoolean: return var::valueOf<int32_t>(v) != 0;
    default: lib::raiseTypeMismatch(); return 0;
  }
}

int32_t variantToBoolean(QxObject* v) {
  switch (var::kindOf(v)) {
    case kInteger:
    case kBoolean: return var::valueOf<int32_t>(v) != 0;
    case kDouble: return var::valueOf<double>(v) != 0.0;
    default: lib::raiseTypeMismatch(); return 0;
  }
}

double variantToDouble(QxObject* v) {
  switch (var::kindOf(v)) {
    case kInteger: return var::valueOf<int32_t>(v);
    case kDouble: return var::valueOf<double>(v);
    case kBoolean: return var::valueOf<int32_t>(v) ? 1.0 : 0.0;
    default: lib::raiseTypeMismatch(); return 0;
  }
}

QxString* variantToString(QxObject* v) {
  switch (var::kindOf(v)) {
    case kInteger: return str::fromInt(var::valueOf<int32_t>(v));
    case kDouble: return runCStr(var::valueOf<double>(v));
    case kString: return str::retain(var::valueOf<QxString*>(v));
    case kBoolean: return str::fromCString(var::valueOf<int32_t>(v) ? "True" : "False");
    default: lib::raiseTypeMismatch(); return nullptr;
  }
}

QxObject* variantToObject(QxObject* v) {
  if (var::kindOf(v) != kObject) {
    lib::raiseTypeMismatch();
    return nullptr;
  }
  QxObject* o = var::valueOf<QxObject*>(v);
  obj::retain(o);
  return o;
}

}  // extern "C"
