// Class descriptors and their lists: one descriptor per class, runtime or
// application. The layout is shared with plug-ins and read by compiled code's
// entry points, so every field keeps its place.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

struct QxClass;
using QxClassHook = void (*)(QxObject* o, QxClass* c);

// Property descriptor (semantics belong to window construction).
struct QxPropertyNode {
  QxPropertyNode* next;
  QxString* name;
  QxString* type;  // type name: a value type ("Integer") or a class name
  uint32_t flags;
  void* getter;
  void* setter;
  uint32_t parameter;
};

// Parameter record of a method: seven words, the second is the type.
struct QxParamRecord {
  uint32_t word0;
  uint32_t type;
  uint32_t rest[5];
};

// A method's record: for runtime classes a copy of its static table row.
struct QxMethodRecord {
  const char* name;
  uint32_t word1;
  const QxParamRecord* params;
  uint32_t paramCount;
  void* code;
  uint32_t more[19];
};
static_assert(sizeof(QxMethodRecord) == 24 * 4, "method record is 24 words");

constexpr uint32_t kMethodInInterface = 0x8;  // has a slot number

struct QxMethodNode {
  QxMethodNode* next;
  QxString* name;
  QxString* strings[4];
  uint32_t flags;
  QxMethodRecord record;
  uint32_t slot;
};

// An event that a class raises. The runtime names an event by the address of
// its declaration node.
struct QxEventDecl {
  QxEventDecl* next;
  QxString* name;
  QxString* params;  // "item As FolderItem"
  QxString* result;  // "Boolean", or empty
  uint32_t zero[4];
};

struct QxHandlerNode {
  QxHandlerNode* next;
  QxString* name;
  uint32_t declaration;  // 0 unless a plug-in sets it
  void* code;
};

struct QxNamedValue {
  QxNamedValue* next;
  QxString* name;
  uint32_t value;
};

struct QxInterfaceNode {
  QxInterfaceNode* next;
  QxClass* iface;
  void** table;  // slot 0 unused, slot k: the k-th interface method
  uint32_t tableLength;
};

constexpr uint32_t kClassFormat = 3;

struct QxClass {
  uint32_t format;  // always kClassFormat
  QxClass* super;
  void** vtable;  // null for runtime classes
  uint32_t linkStamp;
  uint32_t vtableLength;
  QxString* name;  // empty for anonymous classes
  QxString* secondName;
  uint8_t runtimeClass;  // 1 for classes the runtime defines
  uint8_t secondFlag;
  QxClass* nextClass;  // list of all descriptors, newest first
  int32_t instanceSize;
  uint32_t reserved1[3];
  int32_t reserved2;  // -1
  uint32_t reserved3;
  QxPropertyNode* properties;
  QxMethodNode* methods;
  QxEventDecl* events;
  QxHandlerNode* handlers;
  QxNamedValue* namedValues;
  QxInterfaceNode* interfaces;
  uint8_t isInterface;
  QxClassHook constructor;
  QxClassHook destructor;
  uint8_t reserved4[2];
  uint32_t reserved5;
};
static_assert(offsetof(QxClass, nextClass) == 32);
static_assert(offsetof(QxClass, properties) == 60);
static_assert(offsetof(QxClass, isInterface) == 84);
static_assert(offsetof(QxClass, constructor) == 88);
static_assert(sizeof(QxClass) == 104);

// Static table rows from which runtime classes get their lists.
struct QxPropertyRow {
  uint32_t flags;
  const char* name;
  const char* type;
  void* getter;
  void* setter;
  uint32_t parameter;
};

struct QxEventRow {
  uint32_t flags;
  const char* name;
  const char* params;
  const char* result;
  uint32_t word;
  QxEventDecl* declaration;  // filled when the class is built
};

struct QxHandlerRow {
  const char* name;
  void* code;
};

namespace qx::classes {

// A new descriptor with the defaults (format 3, size 24, reserved2 -1),
// placed at the head of the list of all descriptors. name may be null.
QxClass* create(const char* name, bool runtimeClass);
QxClass* allDescriptors();  // newest first

// List building. Runtime rows are appended in table order; the image's
// handlers, named values and interfaces are pushed at the front.
void addProperties(QxClass* c, const QxPropertyRow* rows, int n);
QxMethodNode* appendMethod(QxClass* c, QxString* name, const QxMethodRecord& record);
void addMethodRows(QxClass* c, const QxMethodRecord* rows, int n);
// A row of a runtime class's method table.
QxMethodRecord methodRow(const char* name, void* code, const QxParamRecord* params = nullptr, uint32_t paramCount = 0);
void addEvents(QxClass* c, QxEventRow* rows, int n);
QxEventDecl* appendEvent(QxClass* c, const char* name, const char* params, const char* result);
void appendHandler(QxClass* c, QxString* name, void* code);
void pushHandler(QxClass* c, QxString* name, void* code);
void pushNamedValue(QxClass* c, QxString* name, uint32_t value);
void pushInterface(QxClass* c, QxClass* iface);

// Class chain walks.
bool inherits(const QxClass* c, const QxClass* ancestor);  // c itself counts
bool implements(const QxClass* c, const QxClass* iface);   // c or a superclass
QxMethodNode* findMethod(const QxClass* c, const QxString* name);  // chain walk
QxMethodNode* findMethodC(const QxClass* c, const char* name);
QxPropertyNode* findPropertyC(const QxClass* c, const char* name);

}  // namespace qx::classes
