// Variants: objects holding one value of one of five kinds with its kind
// code, and their conversions (a wrong kind raises typeMismatchException).
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::variants {

enum Kind : int32_t {
  kNull = 1,
  kInteger = 2,
  kDouble = 5,
  kString = 8,
  kBoolean = 11,
  kObject = 13,
};

// Field positions after the object header (two words unused).
constexpr int32_t kKindField = 24;
constexpr int32_t kValueField = 28;

}  // namespace qx::variants

extern "C" {
QxObject* intToVariant(int32_t v);
QxObject* doubleToVariant(double v);
QxObject* stringToVariant(QxString* v);
QxObject* objectToVariant(QxObject* v);
QxObject* booleanToVariant(int32_t v);
QxObject* getNilVariant();
int32_t VarType(QxObject* v);
int32_t IsNumeric(QxObject* v);
int32_t IsNull(QxObject* v);
int32_t variantToInt(QxObject* v);
int32_t variantToBoolean(QxObject* v);
double variantToDouble(QxObject* v);
QxString* variantToString(QxObject* v);
QxObject* variantToObject(QxObject* v);
}
