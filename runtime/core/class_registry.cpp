// The class registry: a name dictionary from class name to descriptor.
#include "core/class_registry.h"

#include "core/name_dictionary.h"

namespace qx::registry {
namespace {

qx::dictionary::Dictionary* gRegistry = nullptr;
PluginClassLookup gPluginLookup = nullptr;

qx::dictionary::Dictionary* registry() {
  // Created on first use, so a lookup before any add() searches an empty dictionary.
  if (!gRegistry) gRegistry = qx::dictionary::create();
  return gRegistry;
}

}  // namespace

void add(QxClass* c) {
  // The descriptor's address is stored as a 32-bit dictionary value, and the find functions cast
  // it back.
  qx::dictionary::insert(registry(), c->name, reinterpret_cast<uint32_t>(c));
}

QxClass* find(const QxString* name) {
  return reinterpret_cast<QxClass*>(qx::dictionary::lookup(registry(), name));
}

QxClass* findC(const char* name) {
  return reinterpret_cast<QxClass*>(qx::dictionary::lookupC(registry(), name));
}

void setPluginLookup(PluginClassLookup f) { gPluginLookup = f; }

QxClass* findAnywhere(const QxString* name) {
  QxClass* c = find(name);
  // The plug-in lookup is asked only on a registry miss, so a registered class shadows a plug-in
  // class of the same name.
  if (!c && gPluginLookup) c = gPluginLookup(name);
  return c;
}

}  // namespace qx::registry
