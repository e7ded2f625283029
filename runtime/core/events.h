// Events and hooks: finding the handler that answers an event declaration
// for an object, calling it, and the code lookups of compiled code and
// plug-ins (hook code, virtual method tables, interface dispatch tables).
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"

extern "C" {
void* RuntimeFindHookCode(QxObject* o, uint32_t key);
void* FindVTableCode(QxObject* o, int32_t slot);
void* FindInterfaceVTableCode(QxObject* o, int32_t slot, int32_t interfaceIndex);
void* RuntimeInterfaceMethod(QxObject* o, int32_t interfaceIndex, QxString* method);
void enableMenuItems();
}

namespace qx::events {

// The handler that runs for event e on object o, or null: the handler
// supplied nearest the class that declares e wins.
void* findHandler(const QxObject* o, const QxEventDecl* e);

// The code of the interface's method of that name for o: the slot of its
// dispatch table when its class was linked with one, else the method of that
// name on its class chain (the runtime's own interfaces list no methods).
// Null when o's class does not implement the interface or lacks the method.
void* interfaceMethod(const QxObject* o, const QxClass* iface, const char* method);

// Raising an event: the handler is called like compiled code with the
// object first, then the event's arguments. Without a handler the raising
// site's default is returned.
template <typename... A>
int32_t raise(QxObject* o, const QxEventDecl* e, int32_t byDefault, A... args) {
  void* code = findHandler(o, e);
  if (!code) return byDefault;
  return reinterpret_cast<int32_t (*)(QxObject*, A...)>(code)(o, args...);
}

// Boolean events: a handler's result counts by its low byte.
template <typename... A>
bool raiseBoolean(QxObject* o, const QxEventDecl* e, A... args) {
  return (raise(o, e, 0, args...) & 0xFF) != 0;
}

}  // namespace qx::events
