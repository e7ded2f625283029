// Linking classes: interface method numbering and dispatch tables.
#include "core/class_linking.h"

#include <cstring>

#include "core/block_alloc.h"

namespace qx::link {
namespace {

uint32_t gGeneration = 0;

void numberMethods(QxClass* c) {
  uint32_t slot = 0;
  for (QxMethodNode* m = c->methods; m; m = m->next) {
    if (c->isInterface) {
      m->flags |= kMethodInInterface;
      m->slot = ++slot;
    } else {
      m->flags &= ~kMethodInInterface;
      m->slot = 0;
    }
  }
}

uint32_t methodCount(const QxClass* c) {
  uint32_t n = 0;
  for (QxMethodNode* m = c->methods; m; m = m->next) n++;
  return n;
}

bool sameSignature(const QxMethodRecord& a, const QxMethodRecord& b) {
  if (a.paramCount != b.paramCount) return false;
  for (uint32_t i = 0; i < a.paramCount; i++)
    if (!a.params || !b.params || a.params[i].type != b.params[i].type) return false;
  return true;
}

// A fresh dispatch table for one interface node.
bool fillTable(QxClass* c, QxInterfaceNode* n) {
  if (n->table) qx::blocks::release(n->table, static_cast<int32_t>(n->tableLength * 4));
  n->tableLength = 1 + methodCount(n->iface);
  n->table = static_cast<void**>(qx::blocks::alloc(static_cast<int32_t>(n->tableLength * 4)));
  std::memset(n->table, 0, n->tableLength * 4);
  uint32_t slot = 1;
  for (QxMethodNode* im = n->iface->methods; im; im = im->next, slot++) {
    QxMethodNode* found = qx::classes::findMethod(c, im->name);
    if (!found || !sameSignature(found->record, im->record)) return false;
    n->table[slot] = found->record.code;
  }
  return true;
}

}  // namespace

uint32_t generation() { return gGeneration; }

bool linkClass(QxClass* c) {
  if (c->isInterface) return true;
  if (c->linkStamp == gGeneration) return true;
  c->linkStamp = gGeneration;
  for (QxInterfaceNode* n = c->interfaces; n; n = n->next)
    if (!fillTable(c, n)) return false;
  if (!c->runtimeClass && c->super && c->super->linkStamp != gGeneration)
    return linkClass(c->super);
  return true;
}

bool linkAll() {
  for (QxClass* c = qx::classes::allDescriptors(); c; c = c->nextClass) numberMethods(c);
  gGeneration++;
  // A class that fails keeps its unfilled slots, but the classes after it
  // are still linked: stopping would leave them with no tables at all.
  bool ok = true;
  for (QxClass* c = qx::classes::allDescriptors(); c; c = c->nextClass)
    if (!linkClass(c)) ok = false;
  return ok;
}

}  // namespace qx::link
