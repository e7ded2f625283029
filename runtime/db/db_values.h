// Values on their way between the language and an engine: SQL NULL, a
// 64-bit integer, a double, text (UTF-8) or a BLOB (raw bytes), and their
// conversions from and to the runtime's Strings, Variants and Dates. Text
// crosses here from the String code page to UTF-8 and back.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "core/strings.h"
#include "db/db_engine.h"

namespace qx::db {

struct Value {
  ValueKind kind = ValueKind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // Text: UTF-8; Blob: raw
};

Value textValue(QxString* s);   // from the String code page
Value blobValue(QxString* s);   // the bytes as they are
Value integerValue(int64_t v);
Value doubleValue(double v);
// A Variant's value: Nil is NULL, a Boolean is 1 or 0, a Date is text
// "YYYY-MM-DD HH:MM:SS", another object is refused (false).
bool variantValue(QxObject* v, Value* out);

// A column value as the language sees it (results owned by the caller).
QxString* toString(ValueKind kind, const void* bytes, size_t n, int64_t integer, double real);
// The date in a text "YYYY-MM-DD[ HH:MM[:SS]]"; false when it is none.
bool parseDate(const char* text, size_t n, int64_t* ticks);
std::string dateText(QxObject* date);

}  // namespace qx::db
