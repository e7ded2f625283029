// Handler lookup along the class chain and the code lookup entry points.
#include "core/events.h"

#include <string>

#include "core/class_table.h"
#include "core/exceptions.h"
#include "core/strings.h"

namespace qx::events {
namespace {

// Walks c's declared events in order: true when e itself is declared here.
// An event of the same name declared anew before it drops the candidate.
bool reachesDeclaration(const QxClass* c, const QxEventDecl* e, void** candidate) {
  for (const QxEventDecl* d = c->events; d; d = d->next) {
    if (d == e) return true;
    if (qx::strings::keywordEquals(d->name, e->name)) *candidate = nullptr;
  }
  return false;
}

}  // namespace

void* findHandler(const QxObject* o, const QxEventDecl* e) {
  if (!o || !e) return nullptr;
  void* candidate = nullptr;
  for (const QxClass* c = o->cls; c; c = c->super) {
    if (reachesDeclaration(c, e, &candidate)) return candidate;
    for (const QxHandlerNode* h = c->handlers; h; h = h->next)
      if (qx::strings::keywordEquals(h->name, e->name)) candidate = h->code;
  }
  return nullptr;  // the chain never reached the declaring class
}

}  // namespace qx::events

extern "C" void* RuntimeFindHookCode(QxObject* o, uint32_t key) {
  if (!o) return nullptr;
  for (const QxClass* c = o->cls; c; c = c->super)
    for (const QxHandlerNode* h = c->handlers; h; h = h->next)
      if (h->declaration == key) return h->code;
  return nullptr;
}

extern "C" void* FindVTableCode(QxObject* o, int32_t slot) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  const QxClass* c = o->cls;
  if (!c->vtable || slot < 0 || static_cast<uint32_t>(slot) >= c->vtableLength) return nullptr;
  return c->vtable[slot];
}

extern "C" void* FindInterfaceVTableCode(QxObject* o, int32_t slot, int32_t interfaceIndex) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  const QxClass* iface = qx::class_table::get(interfaceIndex);
  for (const QxClass* c = o->cls; c; c = c->super)
    for (const QxInterfaceNode* n = c->interfaces; n; n = n->next) {
      if (n->iface != iface) continue;
      if (!n->table || slot < 0 || static_cast<uint32_t>(slot) >= n->tableLength) return nullptr;
      return n->table[slot];
    }
  return nullptr;
}

namespace qx::events {

void* interfaceMethod(const QxObject* o, const QxClass* iface, const char* method) {
  if (!o || !iface || !method) return nullptr;
  uint32_t slot = 1;
  const QxMethodNode* m = iface->methods;
  for (; m && !qx::strings::keywordEqualsC(m->name, method); m = m->next) slot++;
  for (const QxClass* c = o->cls; c; c = c->super)
    for (const QxInterfaceNode* n = c->interfaces; n; n = n->next) {
      if (n->iface != iface) continue;
      if (m && n->table && slot < n->tableLength && n->table[slot]) return n->table[slot];
      QxMethodNode* found = qx::classes::findMethodC(o->cls, method);
      return found ? found->record.code : nullptr;
    }
  return nullptr;
}

}  // namespace qx::events

// Calls through one of the runtime's interfaces: a class that does not
// supply the method raises, so compiled code never calls a null address.
extern "C" void* RuntimeInterfaceMethod(QxObject* o, int32_t interfaceIndex, QxString* method) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  const QxClass* iface = qx::class_table::get(interfaceIndex);
  std::string name(qx::strings::text(method), qx::strings::length(method));
  void* code = qx::events::interfaceMethod(o, iface, name.c_str());
  if (!code) {
    std::string why = "The object does not implement " + name + " of the interface " +
                      (iface && iface->name ? std::string(qx::strings::text(iface->name), qx::strings::length(iface->name)) : std::string("?")) + ".";
    qx::exceptions::raiseNewWithMessage("RuntimeException", why.c_str());
  }
  return code;
}

extern "C" void enableMenuItems() {}
