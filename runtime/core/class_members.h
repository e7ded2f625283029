// Member lookup by name for the deferred imports of the image ("!" names):
// methods and property accessors of registered classes, and the global
// routines that plug-ins register.
#pragma once

namespace qx::members {

// kind 'M': a method's code; 'W': the method record's second word (a
// plug-in method's setter); 'G' / 'S': a property's getter / setter; 'P':
// the property's parameter word (not an address: what its accessors are
// to be passed as the selector). An
// empty class name searches the global routines (kind 'M' only). Null when
// there is no such member.
void* find(char kind, const char* className, const char* memberName);

// The global routines: defined by the plug-in host.
void* globalRoutine(const char* name) __attribute__((weak));

}  // namespace qx::members
