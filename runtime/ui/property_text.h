// Design-time property values: the text of a (key, value) pair of a window
// definition applied through the property table of the object's class.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::ui {

// Looks the key up in o's class chain and calls its setter with the value
// parsed for the property's type. Unknown keys, properties without setter
// and types without a parser are skipped. Returns true when a setter ran.
bool applyPropertyText(QxObject* o, const QxString* key, QxString* value);

// The parsers of the value types.
int32_t parseInteger(const QxString* text);  // "-" then every digit, wrapping
bool parseBoolean(const QxString* text);     // keyword-equal to "True"

}  // namespace qx::ui
