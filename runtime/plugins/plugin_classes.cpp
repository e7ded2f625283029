// Plain plug-in classes, extensions of existing classes and global methods.
// Classes and extensions need a plug-in of version 3 or 4; global methods
// come from the exports table (version 1) or a method record (3 and 4).
#include "plugins/plugin_declarations.h"
#include "plugins/plugin_host.h"
#include "plugins/plugin_members.h"

namespace qx::plugins {
namespace {

using namespace plugin_abi;

// Classes and extensions are accepted only while a plug-in's entry point is running and after it
// has registered version 3 or 4. With no current plug-in, or a plug-in still at version 1, this is
// false.
bool modernPlugin() {
  PluginRecord* p = currentPlugin();
  return p && (p->version == 3 || p->version == 4);
}

// One node per registered plain class, pushed onto the front of gHooks so the list runs newest
// first; it holds the plug-in's raw constructor and destructor for that class.
struct PlainHooks {
  PlainHooks* next;
  QxClass* cls;
  void (*constructor)(QxObject*);
  void (*destructor)(QxObject*);
};
PlainHooks* gHooks = nullptr;

// Every plain class shares this constructor. It walks the whole list and calls the plug-in
// constructor of each node whose class is c, passing over nodes whose constructor is null.
void plainConstruct(QxObject* o, QxClass* c) {
  for (PlainHooks* h = gHooks; h; h = h->next)
    if (h->cls == c && h->constructor) h->constructor(o);
}

void plainDestroy(QxObject* o, QxClass* c) {
  for (PlainHooks* h = gHooks; h; h = h->next)
    if (h->cls == c && h->destructor) h->destructor(o);
}

// A global whose code is null or whose declaration fails to parse is dropped without a report.
// Only the parsed name is passed on; the parameters and result are parsed just to check the
// declaration is valid.
void addGlobal(const char* declaration, void* code) {
  Declaration d;
  if (!code || !parseDeclaration(declaration, d)) return;
  QxString* name = qx::strings::fromCString(d.name.c_str());
  addGlobalRoutine(name, code);
  RuntimeUnlockString(name);
}

}  // namespace
}  // namespace qx::plugins

using namespace qx::plugins;

extern "C" void PluginRegisterClass(qx::plugin_abi::ClassRecord* r) {
  if (!r || !r->name || !*r->name || !modernPlugin()) return;
  // A name already known as a runtime, control or plain class is ignored, so the first
  // registration of a name wins.
  if (findClassAnywhere(r->name)) return;
  QxClass* c = qx::classes::create(r->name, true);
  // The constructor and destructor words are taken as they are, and a 0 word becomes a null
  // pointer that plainConstruct and plainDestroy skip.
  auto* h = new PlainHooks{gHooks, c, reinterpret_cast<void (*)(QxObject*)>(r->constructor),
                           reinterpret_cast<void (*)(QxObject*)>(r->destructor)};
  gHooks = h;
  c->constructor = plainConstruct;
  c->destructor = plainDestroy;
  addPlainClass(c);
}

// Extensions only add members to a class that already exists, in the order properties, methods,
// events; an unknown class name is ignored.
extern "C" void PluginRegisterClassExtension(qx::plugin_abi::ClassExtensionRecord* r) {
  if (!r || !r->className || !modernPlugin()) return;
  QxClass* c = findClassAnywhere(r->className);
  if (!c) return;
  addProperties(c, r->properties, r->propertyCount);
  addMethods(c, r->methods, r->methodCount);
  addEvents(c, r->events, r->eventCount);
}

// How the record is read depends on the current plug-in's version. Version 1 gives an export
// number, resolved through the exports table; versions 3 and 4 give a function pointer; any other
// version is ignored.
extern "C" void PluginRegisterMethod(void* record) {
  PluginRecord* p = currentPlugin();
  if (!record || !p) return;
  if (p->version == 1) {
    auto* m = static_cast<qx::plugin_abi::GlobalMethodV1*>(record);
    addGlobal(m->declaration, exportFunction(p, m->exportNumber));
  } else if (p->version == 3 || p->version == 4) {
    auto* m = static_cast<qx::plugin_abi::MethodRecord*>(record);
    addGlobal(m->declaration, m->function);
  }
}
