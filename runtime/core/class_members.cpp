// Deferred member lookup through the class registry.
#include "core/class_members.h"

#include "core/class_registry.h"

namespace qx::members {

void* find(char kind, const char* className, const char* memberName) {
  // With no class name, only kind 'M' is answered, through globalRoutine. That routine is a weak
  // symbol, so the test fails when the host defines none.
  if (!className || !*className) {
    if (kind == 'M' && globalRoutine) return globalRoutine(memberName);
    return nullptr;
  }
  QxString* name = qx::strings::fromCString(className);
  QxClass* c = qx::registry::findAnywhere(name);
  // The string is needed only for the lookup, so its reference is dropped at once.
  RuntimeUnlockString(name);
  if (!c) return nullptr;
  switch (kind) {
    case 'M':
    case 'W': {
      QxMethodNode* m = qx::classes::findMethodC(c, memberName);
      if (!m) return nullptr;
      // 'W' returns the record's second word cast to a pointer.
      return kind == 'M' ? m->record.code : reinterpret_cast<void*>(m->record.word1);
    }
    case 'G':
    case 'S':
    case 'P': {
      QxPropertyNode* p = qx::classes::findPropertyC(c, memberName);
      if (!p) return nullptr;
      // 'P' returns the parameter word widened into a pointer value; it is not an address.
      if (kind == 'P') return reinterpret_cast<void*>(static_cast<uintptr_t>(p->parameter));
      return kind == 'G' ? p->getter : p->setter;
    }
    default:
      return nullptr;
  }
}

}  // namespace qx::members
