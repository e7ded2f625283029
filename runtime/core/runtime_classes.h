// The runtime's own classes: ids for runtime code, the behaviour record a
// subsystem supplies for each class it owns, and their construction at
// start-up.
#pragma once
#include <cstddef>

#include "core/class_descriptor.h"

// What a subsystem supplies for a runtime class: define
//   extern const QxClassBehaviour qxClass_<id> = {...};
// in the subsystem's own file (ids in runtime_classes.def), each table given
// with QX_ROWS(table) so its count comes from the array. Event rows get
// their declaration word filled in when the class is built, which is how the
// subsystem names the event when it raises it.
struct QxClassBehaviour {
  QxClassHook constructor;
  QxClassHook destructor;
  const QxPropertyRow* properties;
  int propertyCount;
  const QxMethodRecord* methods;
  int methodCount;
  QxEventRow* events;
  int eventCount;
  const QxHandlerRow* handlers;
  int handlerCount;
};

namespace qx::runtime_classes {
// The number of rows of a table (an array, never a pointer).
template <typename Row, size_t N>
constexpr int rowCount(Row (&)[N]) {
  return static_cast<int>(N);
}
}  // namespace qx::runtime_classes

// A table of a QxClassBehaviour and its row count, taken from the array, so
// a row added later cannot be left out by a count typed by hand.
#define QX_ROWS(table) (table), qx::runtime_classes::rowCount(table)

#define QX_CLASS(id, name, super, size, group, kind, hooks) \
  extern const QxClassBehaviour qxClass_##id __attribute__((weak));
#include "core/runtime_classes.def"
#undef QX_CLASS

namespace qx::runtime_classes {

enum class Id {
#define QX_CLASS(id, name, super, size, group, kind, hooks) id,
#include "core/runtime_classes.def"
#undef QX_CLASS
  Count
};

enum class Group { Core, Ui };
enum Hooks { H_NONE = 0, H_C = 1, H_D = 2, H_CD = 3 };

struct ClassRow {
  Id id;
  const char* name;
  int super;  // index into the table, -1 for none
  int32_t size;
  Group group;
  bool isInterface;
  int hooks;
  const QxClassBehaviour* behaviour;  // null while its subsystem has none
};

const ClassRow* table();
constexpr int kCount = static_cast<int>(Id::Count);

// Builds every runtime class (Core group first), registers each by name and
// sets its superclass. Called by start-up; later calls do nothing.
void buildAll();
// The descriptor of a runtime class (null before buildAll).
QxClass* get(Id id);

}  // namespace qx::runtime_classes
