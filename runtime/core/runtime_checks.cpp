// Type tests, checked casts and the nil check.
#include "core/runtime_checks.h"

#include "core/class_table.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"

namespace qx::checks {
namespace {

// Object stands for any object: every class is one.
bool inheritsOrAny(const QxClass* c, const QxClass* t) {
  return t == qx::runtime_classes::get(qx::runtime_classes::Id::Object) || qx::classes::inherits(c, t);
}

}  // namespace

bool isa(const QxObject* o, int32_t classIndex) {
  const QxClass* t = qx::class_table::get(classIndex);
  return o && t && inheritsOrAny(o->cls, t);
}

}  // namespace qx::checks

extern "C" int32_t RuntimeObjectIsa(QxObject* o, int32_t classIndex) {
  return qx::checks::isa(o, classIndex) ? 1 : 0;
}

// Whether the object's class or a superclass implements the interface
// (IsA with an interface).
extern "C" int32_t RuntimeObjectImplements(QxObject* o, int32_t interfaceIndex) {
  const QxClass* t = qx::class_table::get(interfaceIndex);
  return o && t && t->isInterface && qx::classes::implements(o->cls, t) ? 1 : 0;
}

extern "C" void RuntimeCheckCast(QxObject* o, int32_t classIndex) {
  if (!o) return;
  const QxClass* t = qx::class_table::get(classIndex);
  if (t) {
    bool ok = t->isInterface ? qx::classes::implements(o->cls, t) : qx::checks::inheritsOrAny(o->cls, t);
    if (ok) return;
  }
  qx::exceptions::raiseNew("IllegalCastException");
}

extern "C" void RuntimeNilObject() { qx::exceptions::raiseNew("NilObjectException"); }
