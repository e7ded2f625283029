// Builds the runtime's own classes from runtime_classes.def and the
// behaviour records their subsystems supply.
#include "core/runtime_classes.h"

#include "core/class_registry.h"

namespace qx::runtime_classes {
namespace {

// There is one enumerator per row of the .def file, in the same order, so Super_X is the table
// index of class X.
enum SuperIndex {
#define QX_CLASS(id, name, super, size, group, kind, hooks) Super_##id,
#include "core/runtime_classes.def"
#undef QX_CLASS
};
// This is the value a row gets when its super column is None; buildAll then leaves that class's
// superclass unset.
constexpr int Super_None = -1;

// Each row comes from one QX_CLASS line. The row is an interface when the kind spelling starts
// with 'I', and its behaviour is the weak qxClass_ symbol, which is null when no subsystem defines
// it.
const ClassRow kRows[] = {
#define QX_CLASS(id, name, super, size, group, kind, hooks)                          \
  {Id::id, name, Super_##super, size, Group::group, #kind[0] == 'I', hooks, \
   &qxClass_##id},
#include "core/runtime_classes.def"
#undef QX_CLASS
};
// Rows and Id come from the same .def file, so row i describes the class with Id i.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kCount);

QxClass* gClasses[kCount];

struct Implements {
  Id cls, iface;
};
const Implements kImplements[] = {
#define QX_IMPLEMENTS(cls, iface) {Id::cls, Id::iface},
#include "core/runtime_interfaces.def"
#undef QX_IMPLEMENTS
};

// The interface lists of the runtime's classes; they have no dispatch
// tables, so their methods are found by name.
void linkInterfaces() {
  // This runs after both groups are built, since get() must give both the class and the interface.
  for (const Implements& i : kImplements) qx::classes::pushInterface(get(i.cls), get(i.iface));
}

QxClass* build(const ClassRow& r) {
  QxClass* c = qx::classes::create(r.name, true);
  c->instanceSize = r.size;
  c->isInterface = r.isInterface ? 1 : 0;
  // Without a behaviour record a class has only its name, size and interface flag.
  if (const QxClassBehaviour* b = r.behaviour) {
    c->constructor = b->constructor;
    c->destructor = b->destructor;
    qx::classes::addProperties(c, b->properties, b->propertyCount);
    qx::classes::addMethodRows(c, b->methods, b->methodCount);
    qx::classes::addEvents(c, b->events, b->eventCount);
    for (int i = 0; i < b->handlerCount; i++) {
      QxString* name = qx::strings::fromCString(b->handlers[i].name);
      qx::classes::appendHandler(c, name, b->handlers[i].code);
      // The handler name made for the call is released once it has been appended.
      RuntimeUnlockString(name);
    }
  }
  return c;
}

void buildGroup(Group g) {
  for (int i = 0; i < kCount; i++) {
    if (kRows[i].group != g) continue;
    gClasses[i] = build(kRows[i]);
    // Each class is registered as soon as it is built, Core group first.
    qx::registry::add(gClasses[i]);
  }
}

}  // namespace

const ClassRow* table() { return kRows; }

void buildAll() {
  // gClasses[0] is non-null once an earlier call has built row 0.
  if (gClasses[0]) return;  // already built
  buildGroup(Group::Core);
  buildGroup(Group::Ui);
  // Superclasses are linked only after both groups exist, so a row may name a superclass from
  // either group or from a later row.
  for (int i = 0; i < kCount; i++)
    if (kRows[i].super >= 0) gClasses[i]->super = gClasses[kRows[i].super];
  linkInterfaces();
}

QxClass* get(Id id) { return gClasses[static_cast<int>(id)]; }

}  // namespace qx::runtime_classes
