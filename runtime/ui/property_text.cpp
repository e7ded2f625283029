// Applying property texts: value types (String, Integer, Boolean, Color)
// have a parser; a class-typed property takes the project object whose
// index the text holds; Single, Double and Form values are skipped.
#include "ui/property_text.h"

#include <string>

#include "core/class_descriptor.h"
#include "core/class_registry.h"
#include "core/project_objects.h"

namespace qx::ui {
namespace {

using Setter = void (*)(QxObject*, uint32_t, uintptr_t);

// The parser a property type gets; None means the text is skipped and no setter runs.
enum class Kind { String, Integer, Boolean, Object, None };

// Color is read as an Integer, and an empty type name is skipped like Single, Double and Form. Any
// other name is taken as a class, so a misspelled value type becomes Object.
Kind kindOf(const QxString* type) {
  if (qx::strings::keywordEqualsC(type, "String")) return Kind::String;
  if (qx::strings::keywordEqualsC(type, "Integer") || qx::strings::keywordEqualsC(type, "Color")) return Kind::Integer;
  if (qx::strings::keywordEqualsC(type, "Boolean")) return Kind::Boolean;
  if (qx::strings::keywordEqualsC(type, "Single") || qx::strings::keywordEqualsC(type, "Double") ||
      qx::strings::keywordEqualsC(type, "Form") || qx::strings::length(type) == 0)
    return Kind::None;
  return Kind::Object;  // a class name
}

}  // namespace

// Characters other than digits are passed over rather than ending the number: "1,234" gives 1234,
// "abc" gives 0 and a lone "-" gives 0.
int32_t parseInteger(const QxString* text) {
  const char* p = qx::strings::text(text);
  int32_t n = qx::strings::length(text);
  bool negative = n > 0 && p[0] == '-';
  uint32_t v = 0;
  for (int32_t i = negative ? 1 : 0; i < n; i++)
    if (p[i] >= '0' && p[i] <= '9') v = v * 10u + static_cast<uint32_t>(p[i] - '0');
  // Negating in unsigned arithmetic keeps overflow defined. For "-2147483648", v is 2147483648,
  // and 0u - v casts to INT32_MIN.
  return static_cast<int32_t>(negative ? 0u - v : v);
}

bool parseBoolean(const QxString* text) { return qx::strings::keywordEqualsC(text, "True"); }

bool applyPropertyText(QxObject* o, const QxString* key, QxString* value) {
  // The key is copied so that the lookup gets a NUL-terminated name.
  std::string name(qx::strings::text(key), static_cast<size_t>(qx::strings::length(key)));
  QxPropertyNode* p = qx::classes::findPropertyC(o->cls, name.c_str());
  if (!p || !p->setter) return false;
  auto set = reinterpret_cast<Setter>(p->setter);
  switch (kindOf(p->type)) {
    case Kind::String: set(o, p->parameter, reinterpret_cast<uintptr_t>(value)); return true;
    // The value goes through uint32_t, so it is zero-extended: -1 arrives as 0xFFFFFFFF.
    case Kind::Integer: set(o, p->parameter, static_cast<uint32_t>(parseInteger(value))); return true;
    case Kind::Boolean: set(o, p->parameter, parseBoolean(value) ? 1 : 0); return true;
    case Kind::Object: {
      int32_t index = parseInteger(value);
      // A negative index, or one above itemCount(), returns false without calling the setter.
      if (index < 0 || index > qx::project::itemCount()) return false;  // no such item: skipped
      QxObject* item = RuntimeProjectObject(index);
      set(o, p->parameter, reinterpret_cast<uintptr_t>(item));
      qx::objects::release(item);
      return true;
    }
    case Kind::None: return false;
  }
  return false;
}

}  // namespace qx::ui
