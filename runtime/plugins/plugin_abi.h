// The records that cross the plug-in boundary: control definitions and their
// property, method and event records, the behaviour table, class and class
// extension records, global method records and the embedded plug-in entry.
// All are plain 32-bit word structures; the plug-in includes this header too,
// so it is the one definition of the layout on both sides.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qx::plugin_abi {

// Behaviour slots of a control definition.
enum Slot : int {
  kCreated = 0,
  kDestroying = 1,
  kDraw = 2,
  kMouseDown = 3,
  kMouseDrag = 4,
  kMouseUp = 5,
  kFocusTaken = 6,
  kFocusLost = 7,
  kKeyDown = 8,
  kPaneCreated = 9,
  kPaneClosing = 10,
  kIdle = 11,
  kDrawInto = 12,
  kRefresh = 13,
  kSlotCount = 16
};

// Definition flags read by the host.
constexpr uint32_t kTakesFocus = 0x1;
constexpr uint32_t kNoPane = 0x4;
constexpr uint32_t kReportsPosition = 0x8;

// Property flag: the host's field setter redraws after storing.
constexpr uint32_t kRedrawOnSet = 0x1;
// Getter or setter word that selects the host's field access.
constexpr uint32_t kHostField = 0xFFFFFFFFu;
// Where the plug-in's instance data starts inside a control object.
constexpr uint32_t kDataOffset = 92;

struct PropertyRecord {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  void* getter;  // 0, kHostField, or (control, parameter) -> value
  void* setter;  // 0, kHostField, or (control, parameter, value)
  uint32_t parameter;
  uint32_t defaultValue;
  uint32_t enumCount;
  const char* const* enumNames;
};

struct MethodRecord {
  void* function;
  void* setter;  // 0 unless the method can be assigned to
  const char* declaration;
};

struct EventRecord {
  const char* declaration;
  uint32_t handle;  // written by the host
};

struct Behaviour {
  void* slot[kSlotCount];
};

struct EventInstance {
  const char* name;
  uint32_t exportNumber;
};

// Versions 3 and 4 (version 3 ends its meaning before eventInstances).
struct ControlDefinition {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uint32_t designValue[2];
  uint32_t defaultWidth, defaultHeight;
  PropertyRecord* properties;
  uint32_t propertyCount;
  MethodRecord* methods;
  uint32_t methodCount;
  EventRecord* events;
  uint32_t eventCount;
  Behaviour* behaviour;
  uint32_t dataOffset;  // written by the host
  EventInstance* eventInstances;
  uint32_t eventInstanceCount;
  const char* interfaces;  // "a,b" or null
  uint32_t designValue2[2];
};

// Version 1: the same words up to the data offset, with shorter property
// and method records.
struct PropertyRecordV1 {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  uint32_t parameter;
};

struct MethodRecordV1 {
  uint32_t exportNumber;
  const char* declaration;
};

struct ControlDefinitionV1 {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uint32_t designValue[2];
  uint32_t defaultWidth, defaultHeight;
  PropertyRecordV1* properties;
  uint32_t propertyCount;
  MethodRecordV1* methods;
  uint32_t methodCount;
  EventRecord* events;
  uint32_t eventCount;
  Behaviour* behaviour;
  uint32_t dataOffset;  // written by the host
};

// An entry of the table that RegisterPluginExports hands over.
struct ExportEntry {
  uint32_t word0;
  void* function;
  uint32_t word2;
};

struct ClassRecord {
  uint32_t word0;
  const char* name;
  uint32_t words2to4[3];
  void* constructor;  // (object), or 0
  void* destructor;   // (object), or 0
};

struct ClassExtensionRecord {
  uint32_t word0;
  const char* className;
  uint32_t words2to6[5];
  PropertyRecord* properties;
  uint32_t propertyCount;
  MethodRecord* methods;
  uint32_t methodCount;
  EventRecord* events;
  uint32_t eventCount;
};

struct GlobalMethodV1 {
  uint32_t exportNumber;
  const char* declaration;
};

// The four i16 values of GetControlBounds.
struct Bounds16 {
  int16_t top, left, bottom, right;
};

using Resolver = void* (*)(const char* name);
using PluginMain = void (*)(Resolver resolver);

static_assert(sizeof(void*) == 4, "the plug-in boundary is 32-bit");
static_assert(sizeof(PropertyRecord) == 40);
static_assert(sizeof(MethodRecord) == 12);
static_assert(sizeof(EventRecord) == 8);
static_assert(sizeof(Behaviour) == 64);
static_assert(offsetof(ControlDefinition, properties) == 32);
static_assert(offsetof(ControlDefinition, behaviour) == 56);
static_assert(offsetof(ControlDefinition, dataOffset) == 60);
static_assert(offsetof(ControlDefinition, eventInstances) == 64);
static_assert(offsetof(ControlDefinition, interfaces) == 72);
static_assert(sizeof(ControlDefinition) == 84);
static_assert(sizeof(PropertyRecordV1) == 20);
static_assert(sizeof(MethodRecordV1) == 8);
static_assert(offsetof(ControlDefinitionV1, dataOffset) == 60);
static_assert(sizeof(ExportEntry) == 12);
static_assert(offsetof(ClassRecord, constructor) == 20);
static_assert(offsetof(ClassExtensionRecord, properties) == 28);
static_assert(offsetof(ClassExtensionRecord, events) == 44);

}  // namespace qx::plugin_abi
