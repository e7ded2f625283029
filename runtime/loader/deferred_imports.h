// Deferred imports ("!" names other than "!X"): members of classes that
// exist only once the runtime and the plug-ins have registered them. The
// linker queues them; RuntimeInit resolves them after class registration.
#pragma once
#include <cstdint>

namespace qx::loader {

// Finds a member's code address for a deferred import: `kind` is 'M'
// (method), 'W' (the method record's other word), 'G' (property getter) or
// 'S' (property setter); `className` is empty for the global routine list.
// Null when there is no such member. Installed by the class registry.
using MemberLookup = void* (*)(char kind, const char* className, const char* memberName);
void setMemberLookup(MemberLookup lookup);

// The address a deferred name ("Kclass!member" or "Kmember") resolves to,
// 0 for an unknown kind letter, no match or no lookup installed yet.
uint32_t deferredMemberAddress(const char* name);

// Queues an import (its name without the leading "!") and its chain head.
// Later imports are resolved first.
void deferImport(const char* name, uint32_t chainHead);
// Patches every queued import's call sites with its member address and
// empties the queue. Called once the classes are registered.
void resolveDeferredImports();
// How many imports wait (for tests).
int deferredImportCount();

}  // namespace qx::loader
