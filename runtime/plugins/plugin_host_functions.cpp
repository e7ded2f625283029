// Host functions that plug-ins resolve by name: references to objects and
// strings, string building and views, control defaults, control queries,
// new instances, event and interface lookup.
#include <cstring>

#include "core/class_registry.h"
#include "core/events.h"
#include "core/objects.h"
#include "core/app_info.h"
#include "plugins/plugin_abi.h"
#include "plugins/plugin_host.h"
#include "ui/control_class.h"
#include "ui/control_object.h"

using qx::plugin_abi::Bounds16;

// Each lock must be matched by one unlock of the same object or string.
extern "C" void ZOLTLockObject(QxObject* o) { qx::objects::retain(o); }
extern "C" void ZOLTUnlockObject(QxObject* o) { qx::objects::release(o); }
extern "C" void ZOLTLockString(QxString* s) { qx::strings::retain(s); }
extern "C" void ZOLTUnlockString(QxString* s) { RuntimeUnlockString(s); }

// Null bytes or a length of zero or less give null, not an empty string, so a plug-in must treat
// null as "".
extern "C" QxString* ZOLTBuildString(const char* bytes, int32_t length) {
  if (!bytes || length <= 0) return nullptr;
  return qx::strings::make(bytes, length);
}


// Returns the same string with one more reference; its text is not interpreted here.
extern "C" QxString* PluginInterpretConstantValue(QxString* s) { return qx::strings::retain(s); }
extern "C" QxString* PluginDefaultControlFont() { return qx::strings::fromCString("System"); }
extern "C" QxString* PluginDefaultControlCaption() { return qx::strings::fromCString("Untitled"); }
extern "C" int32_t PluginDefaultControlFontSize() { return 12; }
extern "C" int32_t ZOLTGetWin32Charset() { return qx::appinfo::charset(); }

extern "C" void GetControlBounds(QxObject* control, Bounds16* out) {
  if (!control || !out) return;
  const qx::ui::Rect16& r = qx::ui::controlFields(control)->bounds;
  *out = Bounds16{r.top, r.left, r.bottom, r.right};
}

// A null control reads as invisible (0).
extern "C" int32_t GetControlVisible(QxObject* control) { return control && qx::ui::controlFields(control)->visible; }

// Goes through ControlVisibleSetter with parameter 0, the way a property assignment would, instead
// of writing the visible field directly.
extern "C" void SetControlVisible(QxObject* control, int32_t visible) {
  if (control) ControlVisibleSetter(control, 0, visible);
}

extern "C" QxObject* getControlWindow(QxObject* control) {
  return control ? controlWindowGetter(control, 0) : nullptr;
}

// Uses findClassAnywhere's order: runtime classes, then plug-in controls, then plug-in classes.
// Unknown names and interfaces give null.
extern "C" QxObject* PluginNewInstance(const char* className) {
  if (!className) return nullptr;
  QxClass* c = qx::plugins::findClassAnywhere(className);
  if (!c || c->isInterface) return nullptr;
  return qx::objects::create(c);
}

// The handle is the word that addEvents wrote into an EventRecord, an event declaration pointer
// held in 32 bits; 0 means no event was ever added.
extern "C" void* GetEventInstance(QxObject* control, uint32_t handle) {
  if (!control || !handle) return nullptr;
  return qx::events::findHandler(control, reinterpret_cast<const QxEventDecl*>(static_cast<uintptr_t>(handle)));
}

// The name must resolve to an interface; a plain class name gives null. The routine name is passed
// on as given.
extern "C" void* GetInterfaceRoutine(QxObject* o, const char* interfaceName, const char* routine) {
  if (!o || !interfaceName) return nullptr;
  QxClass* iface = qx::plugins::findClassAnywhere(interfaceName);
  if (!iface || !iface->isInterface) return nullptr;
  return qx::events::interfaceMethod(o, iface, routine);
}
// Same lookup as GetEventInstance.
extern "C" void* GetEventInstancePPC(QxObject* control, uint32_t handle) { return GetEventInstance(control, handle); }
