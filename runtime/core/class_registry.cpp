// The class registry: a name dictionary from class name to descriptor.
#include "core/class_registry.h"

#include "core/name_dictionary.h"

namespace qx::reg {
namespace {

qx::dict::Dictionary* gRegistry = nullptr;
PluginClassLookup gPluginLookup = nullptr;

qx::dict::Dictionary* registry() {
  if (!gRegistry) gRegistry = qx::dict::create();
  return gRegistry;
}

}  // namespace

void add(QxClass* c) {
  qx::dict::insert(registry(), c->name, reinterpret_cast<uint32_t>(c));
}

QxClass* find(const QxString* name) {
  return reinterpret_cast<QxClass*>(qx::dict::lookup(registry(), name));
}

QxClass* findC(const char* name) {
  return reinterpret_cast<QxClass*>(qx::dict::lookupC(registry(), name));
}

void setPluginLookup(PluginClassLookup f) { gPluginLookup = f; }

QxClass* findAnywhere(const QxString* name) {
  QxClass* c = find(name);
  if (!c && gPluginLookup) c = gPluginLookup(name);
  return c;
}

}  // namespace qx::reg
