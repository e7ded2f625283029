// Generic field accessors: property getters and setters that read or write
// a field at a byte position of the object (header included). They use the
// calling convention of compiled code: (object, position[, value]).
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

extern "C" {
QxString* stringGetter(QxObject* o, int32_t pos);
void stringSetter(QxObject* o, int32_t pos, QxString* s);
QxObject* objGetter(QxObject* o, int32_t pos);
void objSetter(QxObject* o, int32_t pos, QxObject* v);
int32_t intFieldGetter(QxObject* o, int32_t pos);
void intFieldSetter(QxObject* o, int32_t pos, int32_t v);
int32_t shortFieldGetter(QxObject* o, int32_t pos);  // sign-extended
void shortFieldSetter(QxObject* o, int32_t pos, int32_t v);
int32_t booleanFieldGetter(QxObject* o, int32_t pos);  // a byte: 0 or 1
void booleanFieldSetter(QxObject* o, int32_t pos, int32_t v);
}

namespace qx::fields {

int32_t intGetter(QxObject* o, int32_t pos);
void intSetter(QxObject* o, int32_t pos, int32_t v);
int32_t shortGetter(QxObject* o, int32_t pos);  // sign-extended
void shortSetter(QxObject* o, int32_t pos, int32_t v);
int32_t byteGetter(QxObject* o, int32_t pos);  // sign-extended
void byteSetter(QxObject* o, int32_t pos, int32_t v);

// Boolean conversions of property texts: "True"/"False", and true exactly
// when the text is keyword-equal to "True".
QxString* booleanToText(int32_t b);
int32_t textToBoolean(QxString* s);

}  // namespace qx::fields
