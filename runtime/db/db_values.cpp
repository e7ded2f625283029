// Values between the language and an engine (see db_values.h).
#include "db/db_values.h"

#include <cstdio>
#include <cstring>

#include "core/number_text.h"
#include "core/runtime_classes.h"
#include "core/utf8_text.h"
#include "core/variants.h"
#include "files/date_calendar.h"
#include "files/date_object.h"

namespace qx::db {
namespace {

// True only for a non-null object whose class is exactly the one for id, compared by pointer, so
// an object of a subclass does not match.
bool isA(QxObject* o, runtime_classes::Id id) { return o && o->cls == runtime_classes::get(id); }

// Converts the object held by a Variant. *ok is cleared only for a non-null object that is not a
// Date; a null object gives NULL and leaves *ok unchanged.
Value objectValue(QxObject* o, bool* ok) {
  if (!o) return Value{};
  if (isA(o, runtime_classes::Id::Date)) {
    Value v;
    v.kind = ValueKind::Text;
    // Dates cross as text in dateText's form, which parseDate reads back.
    v.bytes = dateText(o);
    return v;
  }
  *ok = false;
  return Value{};
}

}  // namespace

Value textValue(QxString* s) {
  Value v;
  v.kind = ValueKind::Text;
  v.bytes = code_page::toUtf8(s);
  return v;
}

Value blobValue(QxString* s) {
  Value v;
  v.kind = ValueKind::Blob;
  // The String's bytes are copied unchanged, with no code page conversion, so the Blob holds
  // exactly strings::length(s) bytes.
  v.bytes.assign(strings::text(s), size_t(strings::length(s)));
  return v;
}

Value integerValue(int64_t i) {
  Value v;
  v.kind = ValueKind::Integer;
  v.integer = i;
  return v;
}

Value doubleValue(double d) {
  Value v;
  v.kind = ValueKind::Double;
  v.real = d;
  return v;
}

// Returns false only when objectValue refuses the wrapped object. A nil Variant and any kind not
// listed below give NULL and true.
bool variantValue(QxObject* var, Value* out) {
  bool ok = true;
  if (!var) {
    *out = Value{};
    return true;
  }
  switch (objects::field<int32_t>(var, variants::kKindField)) {
    // The Integer payload is read as 32 bits and widened to the 64-bit integer.
    case variants::kInteger: *out = integerValue(objects::field<int32_t>(var, variants::kValueField)); break;
    // Any non-zero Boolean payload becomes 1.
    case variants::kBoolean: *out = integerValue(objects::field<int32_t>(var, variants::kValueField) ? 1 : 0); break;
    case variants::kDouble: *out = doubleValue(objects::field<double>(var, variants::kValueField)); break;
    case variants::kString: *out = textValue(objects::field<QxString*>(var, variants::kValueField)); break;
    case variants::kObject: *out = objectValue(objects::field<QxObject*>(var, variants::kValueField), &ok); break;
    default: *out = Value{}; break;
  }
  return ok;
}

QxString* toString(ValueKind kind, const void* bytes, size_t n, int64_t integer, double real) {
  char buf[64];
  switch (kind) {
    // SQL NULL has no String, so the result is nullptr.
    case ValueKind::Null: return nullptr;
    case ValueKind::Integer:
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(integer));
      return strings::fromCString(buf);
    case ValueKind::Double: {
      int len = number_text::formatStr(real, buf);
      return strings::make(buf, len);
    }
    case ValueKind::Text: return code_page::fromUtf8(static_cast<const char*>(bytes), n);
    // A zero-length Blob gives nullptr, the same as NULL.
    case ValueKind::Blob: return n ? strings::make(bytes, int32_t(n)) : nullptr;
  }
  // Reached only for a kind outside the enum's listed values.
  return nullptr;
}

bool parseDate(const char* text, size_t n, int64_t* ticks) {
  std::string t(text, n);
  platform::CivilTime c{};
  // sscanf returns how many fields it filled: 3 for a date alone, 5 with HH:MM and 6 with seconds.
  // Fields it did not reach keep 0 from c{}, and any text after the last match is ignored.
  int got = std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
  // A count of 4 is an hour without minutes and is refused. The day is checked only against 1 to
  // 31, whatever the month.
  if (got < 3 || got == 4 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31) return false;
  *ticks = dates::ticksFromCivil(c);
  return true;
}

std::string dateText(QxObject* date) {
  // A Date that was never set reads as the current local time through dates::value.
  platform::CivilTime c = dates::civilFromTicks(dates::value(date));
  char buf[40];
  // The fields have fixed, zero-padded widths, so texts of four-digit years sort in time order.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

}  // namespace qx::db
