// Building class descriptors and their lists, and walking class chains.
#include "core/class_descriptor.h"

#include <cstring>

#include "core/block_alloc.h"

namespace qx::classes {
namespace {

// Head of the list of every descriptor. create() pushes onto it, so the list runs newest first.
QxClass* gAllDescriptors = nullptr;

template <typename T>
T* newNode() {
  // Every node is zero-filled, so each list head, next pointer, flag and slot starts as null or 0.
  void* p = qx::blocks::alloc(sizeof(T));
  std::memset(p, 0, sizeof(T));
  return static_cast<T*>(p);
}

// Appends node n to the singly linked list that starts at *head.
template <typename T>
void append(T** head, T* n) {
  while (*head) head = &(*head)->next;
  *head = n;
}

// A null C string gives a null name rather than a string object.
QxString* nameOf(const char* z) { return z ? qx::strings::fromCString(z) : nullptr; }

}  // namespace

QxClass* create(const char* name, bool runtimeClass) {
  QxClass* c = newNode<QxClass>();
  c->format = kClassFormat;
  c->name = nameOf(name);
  c->runtimeClass = runtimeClass ? 1 : 0;
  c->instanceSize = 24;
  c->reserved2 = -1;
  // Pushed at the head; allDescriptors() and the link pass walk from here through nextClass.
  c->nextClass = gAllDescriptors;
  gAllDescriptors = c;
  return c;
}

QxClass* allDescriptors() { return gAllDescriptors; }

void addProperties(QxClass* c, const QxPropertyRow* rows, int n) {
  for (int i = 0; i < n; i++) {
    QxPropertyNode* p = newNode<QxPropertyNode>();
    p->name = nameOf(rows[i].name);
    p->type = nameOf(rows[i].type);
    p->flags = rows[i].flags;
    p->getter = rows[i].getter;
    p->setter = rows[i].setter;
    p->parameter = rows[i].parameter;
    // append walks to the tail, which keeps table order.
    append(&c->properties, p);
  }
}

QxMethodNode* appendMethod(QxClass* c, QxString* name, const QxMethodRecord& record) {
  QxMethodNode* m = newNode<QxMethodNode>();
  // The node takes its own reference; the caller's reference stays the caller's.
  m->name = qx::strings::retain(name);
  m->record = record;
  append(&c->methods, m);
  return m;
}

void addMethodRows(QxClass* c, const QxMethodRecord* rows, int n) {
  for (int i = 0; i < n; i++) {
    QxString* name = nameOf(rows[i].name);
    appendMethod(c, name, rows[i]);
    // Drops the reference that nameOf made, because appendMethod retained its own.
    RuntimeUnlockString(name);
  }
}

QxEventDecl* appendEvent(QxClass* c, const char* name, const char* params, const char* result) {
  QxEventDecl* e = newNode<QxEventDecl>();
  e->name = nameOf(name);
  e->params = nameOf(params);
  e->result = nameOf(result);
  append(&c->events, e);
  return e;
}

void addEvents(QxClass* c, QxEventRow* rows, int n) {
  for (int i = 0; i < n; i++)
    rows[i].declaration = appendEvent(c, rows[i].name, rows[i].params, rows[i].result);
}

void appendHandler(QxClass* c, QxString* name, void* code) {
  QxHandlerNode* h = newNode<QxHandlerNode>();
  h->name = qx::strings::retain(name);
  h->code = code;
  append(&c->handlers, h);
}

// Pushed at the front, so a handler added later is the one a list walk meets first.
void pushHandler(QxClass* c, QxString* name, void* code) {
  QxHandlerNode* h = newNode<QxHandlerNode>();
  h->name = qx::strings::retain(name);
  h->code = code;
  h->next = c->handlers;
  c->handlers = h;
}

void pushNamedValue(QxClass* c, QxString* name, uint32_t value) {
  QxNamedValue* v = newNode<QxNamedValue>();
  v->name = qx::strings::retain(name);
  v->value = value;
  v->next = c->namedValues;
  c->namedValues = v;
}

void pushInterface(QxClass* c, QxClass* iface) {
  QxInterfaceNode* n = newNode<QxInterfaceNode>();
  n->iface = iface;
  n->next = c->interfaces;
  c->interfaces = n;
}

// The walk starts at c itself, and a null c gives false.
bool inherits(const QxClass* c, const QxClass* ancestor) {
  for (; c; c = c->super)
    if (c == ancestor) return true;
  return false;
}

// Only the direct interface lists of c and its superclasses are searched; interfaces listed on an
// interface are not followed.
bool implements(const QxClass* c, const QxClass* iface) {
  for (; c; c = c->super)
    for (const QxInterfaceNode* n = c->interfaces; n; n = n->next)
      if (n->iface == iface) return true;
  return false;
}

// The search stops at the first keyword-equal name, first in c and then in its superclasses, so a
// subclass's method hides one of the same name further up.
QxMethodNode* findMethod(const QxClass* c, const QxString* name) {
  for (; c; c = c->super)
    for (QxMethodNode* m = c->methods; m; m = m->next)
      if (qx::strings::keywordEquals(m->name, name)) return m;
  return nullptr;
}

QxMethodNode* findMethodC(const QxClass* c, const char* name) {
  for (; c; c = c->super)
    for (QxMethodNode* m = c->methods; m; m = m->next)
      if (qx::strings::keywordEqualsC(m->name, name)) return m;
  return nullptr;
}

QxPropertyNode* findPropertyC(const QxClass* c, const char* name) {
  for (; c; c = c->super)
    for (QxPropertyNode* p = c->properties; p; p = p->next)
      if (qx::strings::keywordEqualsC(p->name, name)) return p;
  return nullptr;
}

QxMethodRecord methodRow(const char* name, void* code, const QxParamRecord* params, uint32_t paramCount) {
  // Zero-initialised, so every word not set here (word1 and more) is 0.
  QxMethodRecord r{};
  r.name = name;
  r.code = code;
  r.params = params;
  r.paramCount = paramCount;
  return r;
}

}  // namespace qx::classes
