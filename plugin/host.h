// The plug-in's glue to the host: the resolver it was given and one slot
// per host function, each resolved by name the first time it is needed.
// Every call into the runtime goes through here.
#pragma once
#include <cstdint>

#include "plugins/plugin_abi.h"

struct QxObject;
struct QxString;

namespace mavrol {

using Bounds = qx::plugin_abi::Bounds16;

void setResolver(qx::plugin_abi::Resolver r);

namespace host {

void registerVersion(int32_t version);
void registerControl(qx::plugin_abi::ControlDefinition* d);

QxString* interpretConstant(QxString* s);  // one reference, the caller releases it
QxString* defaultFont();
QxString* defaultCaption();
int32_t defaultFontSize();
void lockObject(QxObject* o);
void unlockObject(QxObject* o);
void lockString(QxString* s);
void unlockString(QxString* s);
const char* cString(QxString* s);  // "" for the empty string

Bounds bounds(QxObject* control);
bool visible(QxObject* control);
bool enabled(QxObject* control);
void invalidate(QxObject* control);
uint32_t specialBackground(QxObject* control);  // 0x00RRGGBB
void* graphicsContext(QxObject* graphics);

// The application's handler of an event of the control, or null.
void* eventHandler(QxObject* control, uint32_t handle);
void* interfaceRoutine(QxObject* o, const char* iface, const char* routine);

void lockPicture(QxObject* picture, void* description);
void unlockPicture(QxObject* picture, void* description);
void drawPicture(QxObject* picture, void* description, int32_t left, int32_t top, int32_t right, int32_t bottom);

}  // namespace host

// Where the host put the instance data inside control objects (it writes
// the offset into each definition it registers).
extern uint32_t gDataOffset;
template <typename T>
T* data(QxObject* control) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(control) + gDataOffset);
}

// Raising an event of the control: false when the application has no handler.
template <typename... A>
int32_t fire(QxObject* control, const qx::plugin_abi::EventRecord& e, A... args) {
  void* code = host::eventHandler(control, e.handle);
  if (!code) return 0;
  return reinterpret_cast<int32_t (*)(QxObject*, A...)>(code)(control, args...);
}

// GetTickCount() / 16: the host's tick in the periodic tasks' unit.
uint32_t ticks16();

}  // namespace mavrol
