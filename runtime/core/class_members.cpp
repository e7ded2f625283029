// Deferred member lookup through the class registry.
#include "core/class_members.h"

#include "core/class_registry.h"

namespace qx::members {

void* find(char kind, const char* className, const char* memberName) {
  if (!className || !*className) {
    if (kind == 'M' && globalRoutine) return globalRoutine(memberName);
    return nullptr;
  }
  QxString* name = qx::str::fromCString(className);
  QxClass* c = qx::reg::findAnywhere(name);
  RuntimeUnlockString(name);
  if (!c) return nullptr;
  switch (kind) {
    case 'M':
    case 'W': {
      QxMethodNode* m = qx::cls::findMethodC(c, memberName);
      if (!m) return nullptr;
      return kind == 'M' ? m->record.code : reinterpret_cast<void*>(m->record.word1);
    }
    case 'G':
    case 'S': {
      QxPropertyNode* p = qx::cls::findPropertyC(c, memberName);
      if (!p) return nullptr;
      return kind == 'G' ? p->getter : p->setter;
    }
    default:
      return nullptr;
  }
}

}  // namespace qx::members
