// The plug-in host's lists: loaded plug-ins, the current plug-in, the
// control and plain classes that plug-ins registered, and their global
// routines. Nothing here is ever removed: plug-ins stay loaded.
#include <cstdlib>

#include "core/class_members.h"
#include "core/class_registry.h"
#include "core/startup_hooks.h"
#include "plugins/plugin_host.h"

namespace qx::plugins {
namespace {

// Both lists are pushed at the front, so they run newest first; gCurrent is set only while a
// plug-in's main routine runs.
PluginRecord* gPlugins = nullptr;
PluginRecord* gCurrent = nullptr;
ControlClass* gControls = nullptr;

struct PlainClass {
  PlainClass* next;
  QxClass* cls;
};
PlainClass* gPlain = nullptr;

struct GlobalRoutine {
  GlobalRoutine* next;
  QxString* name;
  void* code;
};
GlobalRoutine* gRoutines = nullptr;

template <typename T>
T* newNode() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}

}  // namespace

// The record is made current before main runs, so control classes registered from inside main are
// tagged with this plug-in through gCurrent; afterwards gCurrent is null again.
void runPluginMain(plugin_abi::PluginMain main) {
  PluginRecord* p = newNode<PluginRecord>();
  p->unused[0] = p->unused[1] = -1;
  p->version = 1;
  p->next = gPlugins;
  gPlugins = p;
  qx::registry::setPluginLookup(findPluginClass);
  gCurrent = p;
  main(qx::hooks::resolveEntryPoint);
  gCurrent = nullptr;
}

PluginRecord* currentPlugin() { return gCurrent; }
PluginRecord* loadedPlugins() { return gPlugins; }

// Null when there is no plug-in or it has no export table; otherwise entry n is read as it stands.
void* exportFunction(const PluginRecord* p, uint32_t n) {
  if (!p || !p->exports) return nullptr;
  return p->exports[n].function;
}

ControlClass* controlClasses() { return gControls; }

void addControlClass(QxClass* c, const plugin_abi::ControlDefinition* d) {
  ControlClass* n = newNode<ControlClass>();
  n->cls = c;
  n->definition = d;
  n->plugin = gCurrent;
  n->next = gControls;
  gControls = n;
  qx::registry::setPluginLookup(findPluginClass);
}

// Walks from the object's own class up through its superclasses and returns the first one
// registered as a plug-in control, so a subclass of a plug-in control finds its plug-in ancestor's
// entry.
const ControlClass* controlClassOf(const QxObject* o) {
  if (!o) return nullptr;
  for (const QxClass* c = o->cls; c; c = c->super)
    for (const ControlClass* n = gControls; n; n = n->next)
      if (n->cls == c) return n;
  return nullptr;
}

// Null when no ancestor is a registered control class or its definition has no behaviour table.
void* behaviourSlot(const QxObject* o, int slot) {
  const ControlClass* n = controlClassOf(o);
  if (!n || !n->definition->behaviour) return nullptr;
  return n->definition->behaviour->slot[slot];
}

void addPlainClass(QxClass* c) {
  PlainClass* n = newNode<PlainClass>();
  n->cls = c;
  n->next = gPlain;
  gPlain = n;
  qx::registry::setPluginLookup(findPluginClass);
}

// Control classes are searched before plain classes, each newest first, so a later registration of
// the same name hides an earlier one.
QxClass* findPluginClass(const QxString* name) {
  for (ControlClass* n = gControls; n; n = n->next)
    if (qx::strings::keywordEquals(n->cls->name, name)) return n->cls;
  for (PlainClass* n = gPlain; n; n = n->next)
    if (qx::strings::keywordEquals(n->cls->name, name)) return n->cls;
  return nullptr;
}

// The runtime's own registry wins; plug-in classes are consulted only when it has no class of that
// name.
QxClass* findClassAnywhere(const char* name) {
  QxString* s = qx::strings::fromCString(name);
  QxClass* c = qx::registry::find(s);
  if (!c) c = findPluginClass(s);
  RuntimeUnlockString(s);
  return c;
}

// The routine keeps its own count of the name; the code pointer is stored as given.
void addGlobalRoutine(QxString* name, void* code) {
  GlobalRoutine* r = newNode<GlobalRoutine>();
  r->name = qx::strings::retain(name);
  r->code = code;
  r->next = gRoutines;
  gRoutines = r;
}

}  // namespace qx::plugins

// The deferred imports' global routines: the newest registration of a name wins.
void* qx::members::globalRoutine(const char* name) {
  // gRoutines is pushed at the front, so the first match found is the newest registration.
  for (qx::plugins::GlobalRoutine* r = qx::plugins::gRoutines; r; r = r->next)
    if (qx::strings::keywordEqualsC(r->name, name)) return r->code;
  return nullptr;
}
