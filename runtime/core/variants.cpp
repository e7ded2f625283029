// Variants: creation from each kind, kind tests and conversions, and the
// destructor that releases a held String or object.
#include "core/variants.h"

#include "core/library_raise.h"
#include "core/runtime_classes.h"
#include "core/string_library.h"

using namespace qx;
using namespace qx::variants;

namespace qx::variants {
namespace {

// The kind code and the value sit at fixed byte offsets in the Variant object. Every function here
// reads both through these two accessors, so the type used to read the value must match the stored
// kind.
int32_t& kindOf(QxObject* v) { return objects::field<int32_t>(v, kKindField); }
template <typename T>
T& valueOf(QxObject* v) {
  // One slot holds the value for every kind: an int32_t for Integer and Boolean, a double for
  // Double, or a String or object pointer. The template type chosen by the caller decides how the
  // slot is read.
  return objects::field<T>(v, kValueField);
}

// Creates a Variant with only its kind set, and the caller stores the value afterwards.
// getNilVariant stores no value at all.
QxObject* make(Kind kind) {
  QxObject* v = objects::create(runtime_classes::get(runtime_classes::Id::Variant));
  kindOf(v) = kind;
  return v;
}

// Runs when the Variant is destroyed. It drops the one count that a String or Object kind holds
// (taken by stringToVariant or objectToVariant), then clears the slot and marks the kind Null so a
// second run releases nothing.
void destroyVariant(QxObject* v, QxClass*) {
  if (kindOf(v) == kString) RuntimeUnlockString(valueOf<QxString*>(v));
  if (kindOf(v) == kObject) objects::release(valueOf<QxObject*>(v));
  valueOf<QxObject*>(v) = nullptr;
  kindOf(v) = kNull;
}

}  // namespace
}  // namespace qx::variants

// The class behaviour for Variant objects; its second entry installs destroyVariant as the hook
// that frees a held value.
extern const QxClassBehaviour qxClass_Variant = {
    nullptr, qx::variants::destroyVariant, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern "C" {

QxObject* intToVariant(int32_t x) {
  QxObject* v = variants::make(kInteger);
  variants::valueOf<int32_t>(v) = x;
  return v;
}

QxObject* doubleToVariant(double x) {
  QxObject* v = variants::make(kDouble);
  variants::valueOf<double>(v) = x;
  return v;
}

// The Variant takes its own count on the String, so the caller's reference stays the caller's to
// release.
QxObject* stringToVariant(QxString* x) {
  QxObject* v = variants::make(kString);
  variants::valueOf<QxString*>(v) = strings::retain(x);
  return v;
}

QxObject* objectToVariant(QxObject* x) {
  QxObject* v = variants::make(kObject);
  objects::retain(x);
  variants::valueOf<QxObject*>(v) = x;
  return v;
}

// Any non-zero int is kept as it is given. The conversions treat every non-zero value as true, so
// a stored 5 reads as True.
QxObject* booleanToVariant(int32_t x) {
  QxObject* v = variants::make(kBoolean);
  variants::valueOf<int32_t>(v) = x;
  return v;
}

QxObject* getNilVariant() { return variants::make(kNull); }

// A Nil reference gives 0, which matches no Kind code. Otherwise the code itself is returned, for
// example 8 for a String.
int32_t VarType(QxObject* v) { return v ? variants::kindOf(v) : 0; }

int32_t IsNumeric(QxObject* v) { return v && (variants::kindOf(v) == kInteger || variants::kindOf(v) == kDouble); }

int32_t IsNull(QxObject* v) { return v && variants::kindOf(v) == kNull; }

// A Boolean gives 1 or 0, so a stored 5 gives 1. The String, Null and Object kinds raise a type
// mismatch, because text is not parsed here.
int32_t variantToInt(QxObject* v) {
  switch (variants::kindOf(v)) {
    case kInteger: return variants::valueOf<int32_t>(v);
    case kDouble: return FPToInt(variants::valueOf<double>(v));
    case kBoolean: return variants::valueOf<int32_t>(v) != 0;
    default: library::raiseTypeMismatch(); return 0;
  }
}

int32_t variantToBoolean(QxObject* v) {
  switch (variants::kindOf(v)) {
    case kInteger:
    case kBoolean: return variants::valueOf<int32_t>(v) != 0;
    case kDouble: return variants::valueOf<double>(v) != 0.0;
    default: library::raiseTypeMismatch(); return 0;
  }
}

double variantToDouble(QxObject* v) {
  switch (variants::kindOf(v)) {
    case kInteger: return variants::valueOf<int32_t>(v);
    case kDouble: return variants::valueOf<double>(v);
    case kBoolean: return variants::valueOf<int32_t>(v) ? 1.0 : 0.0;
    default: library::raiseTypeMismatch(); return 0;
  }
}

// Every case hands the caller a String it owns: a new one for numbers and booleans, and for a
// String kind the held String with one more count.
QxString* variantToString(QxObject* v) {
  switch (variants::kindOf(v)) {
    case kInteger: return strings::fromInt(variants::valueOf<int32_t>(v));
    case kDouble: return runCStr(variants::valueOf<double>(v));
    case kString: return strings::retain(variants::valueOf<QxString*>(v));
    case kBoolean: return strings::fromCString(variants::valueOf<int32_t>(v) ? "True" : "False");
    default: library::raiseTypeMismatch(); return nullptr;
  }
}

// Only the Object kind converts. The caller gets its own count on the object, and the Variant
// keeps the count it holds.
QxObject* variantToObject(QxObject* v) {
  if (variants::kindOf(v) != kObject) {
    library::raiseTypeMismatch();
    return nullptr;
  }
  QxObject* o = variants::valueOf<QxObject*>(v);
  objects::retain(o);
  return o;
}

}  // extern "C"
