// Type names, type identity and class relations.
#include "compiler/types.h"

namespace qx::lang {

// Void is shown as "nothing". An Object without a resolved class falls back to the plain name
// "Object".
std::string Type::name() const {
  switch (kind) {
    case TypeKind::Void: return "nothing";
    case TypeKind::Integer: return "Integer";
    case TypeKind::Boolean: return "Boolean";
    case TypeKind::Single: return "Single";
    case TypeKind::Double: return "Double";
    case TypeKind::String: return "String";
    case TypeKind::Object: return cls ? cls->name : "Object";
    case TypeKind::Nil: return "Nil";
    case TypeKind::Variant: return "Variant";
    // An array prints its element's name, then dims - 1 commas in parentheses. So dims 1 gives
    // "Integer()", and a three-dimensional Double array gives "Double(,,)".
    case TypeKind::Array: return element().name() + "(" + std::string(static_cast<size_t>(dims - 1), ',') + ")";
  }
  return "?";
}

// Arrays must agree on element kind, dimension count and class pointer. Objects must have the
// identical ClassInfo, so a subclass is not the same type. Every other kind compares by kind
// alone.
bool sameType(const Type& a, const Type& b) {
  if (a.kind == TypeKind::Array)
    return b.kind == TypeKind::Array && a.elem == b.elem && a.dims == b.dims && a.cls == b.cls;
  return a.kind == b.kind && (a.kind != TypeKind::Object || a.cls == b.cls);
}

// The walk starts at this class, so a class counts as its own subclass. A null `other` is never
// matched, because the loop stops at the first null superclass.
bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->super)
    if (c == other) return true;
  return false;
}

bool ClassInfo::isAnyObject() const { return external && !isInterface && !super && lower == "object"; }

// Only the interfaces listed directly on each class in the superclass chain are compared;
// interfaces reached through those entries are not searched.
bool ClassInfo::implements(const ClassInfo* iface) const {
  for (const ClassInfo* c = this; c; c = c->super)
    for (const ClassInfo* i : c->interfaces)
      if (i == iface) return true;
  return false;
}

// Looks at own fields only. Strings, objects, Nil, Variants and arrays all count as reference
// fields.
bool ClassInfo::hasRefFields() const {
  for (const Var* f : fields)
    if (f->type.isRef() || f->type.is(TypeKind::Array)) return true;
  return false;
}

}  // namespace qx::lang
