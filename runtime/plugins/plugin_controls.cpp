// Registering plug-in controls: a control definition (version 4, 3, or 1
// converted to 4) becomes a subclass of RectControl whose instances carry
// the plug-in's data at offset 92, whose construct and destroy hooks call
// behaviour slots 0 and 1 and whose CreatePane handler makes the plug-in
// pane. Also the version and exports registrations of the current plug-in.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/runtime_classes.h"
#include "plugins/plugin_host.h"
#include "plugins/plugin_members.h"
#include "plugins/plugin_pane.h"
#include "ui/control_object.h"

namespace qx::plugins {
namespace {

using namespace plugin_abi;

// The control part ends at 88 bytes; the plug-in data starts at 92.
static_assert(sizeof(qx::ui::ControlFields) == 88);
static_assert(kDataOffset == 92 && kDataOffset >= sizeof(qx::ui::ControlFields));

using ObjectSlot = void (*)(QxObject*);

void constructHook(QxObject* o, QxClass* c) {
  for (const ControlClass* n = controlClasses(); n; n = n->next)
    if (n->cls == c && n->definition->behaviour)
      if (auto f = reinterpret_cast<ObjectSlot>(n->definition->behaviour->slot[kCreated])) f(o);
}

void destroyHook(QxObject* o, QxClass* c) {
  for (const ControlClass* n = controlClasses(); n; n = n->next)
    if (n->cls == c && n->definition->behaviour)
      if (auto f = reinterpret_cast<ObjectSlot>(n->definition->behaviour->slot[kDestroying])) f(o);
}

int32_t createNoPane(QxObject*) { return 0; }

// Each interface named in "a, b" that exists is added to the class.
void addInterfaces(QxClass* c, const char* list) {
  if (!list) return;
  std::string all(list);
  size_t start = 0;
  while (start <= all.size()) {
    size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    std::string part = all.substr(start, comma - start);
    size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
    if (a != std::string::npos) {
      QxClass* iface = findClassAnywhere(part.substr(a, b - a + 1).c_str());
      if (iface && iface->isInterface) qx::classes::pushInterface(c, iface);
    }
    start = comma + 1;
  }
}

void addEventInstances(QxClass* c, const ControlDefinition* d) {
  for (uint32_t i = 0; d->eventInstances && i < d->eventInstanceCount; i++) {
    const EventInstance& e = d->eventInstances[i];
    void* code = exportFunction(currentPlugin(), e.exportNumber);
    if (!e.name || !code) continue;
    QxString* name = qx::strings::fromCString(e.name);
    qx::classes::appendHandler(c, name, code);
    RuntimeUnlockString(name);
  }
}

void registerDefinition(ControlDefinition* d) {
  if (!d->name || !*d->name) return;
  QxClass* c = qx::classes::create(d->name, true);
  c->super = qx::runtime_classes::get(qx::runtime_classes::Id::RectControl);
  c->instanceSize = static_cast<int32_t>(kDataOffset + d->dataSize);
  c->constructor = constructHook;
  c->destructor = destroyHook;
  QxString* hook = qx::strings::fromCString("CreatePane");
  void* create = (d->flags & kNoPane) ? reinterpret_cast<void*>(createNoPane) : reinterpret_cast<void*>(createPluginPane);
  qx::classes::appendHandler(c, hook, create);
  RuntimeUnlockString(hook);
  d->dataOffset = kDataOffset;
  // Findable from here on, so that its own members may name the class.
  addControlClass(c, d);
  addProperties(c, d->properties, d->propertyCount);
  addMethods(c, d->methods, d->methodCount);
  addEvents(c, d->events, d->eventCount);
  if (d->version == 4) {
    addEventInstances(c, d);
    addInterfaces(c, d->interfaces);
  }
}

// A version-4 copy of a version-1 definition; the plug-in keeps the
// original alive, the host keeps the copy.
ControlDefinition* converted(ControlDefinitionV1* v1) {
  auto* d = static_cast<ControlDefinition*>(std::calloc(1, sizeof(ControlDefinition)));
  d->version = 4;
  d->name = v1->name;
  d->dataSize = v1->dataSize;
  d->flags = v1->flags;
  d->designValue[0] = v1->designValue[0];
  d->designValue[1] = v1->designValue[1];
  d->defaultWidth = d->defaultHeight = 100;
  d->propertyCount = v1->properties ? v1->propertyCount : 0;
  d->properties = static_cast<PropertyRecord*>(std::calloc(d->propertyCount + 1, sizeof(PropertyRecord)));
  for (uint32_t i = 0; i < d->propertyCount; i++) {
    const PropertyRecordV1& p = v1->properties[i];
    d->properties[i] = PropertyRecord{p.group, p.name, p.type, p.flags, reinterpret_cast<void*>(kHostField),
                                      reinterpret_cast<void*>(kHostField), p.parameter, 0, 0, nullptr};
  }
  d->methodCount = v1->methods ? v1->methodCount : 0;
  d->methods = static_cast<MethodRecord*>(std::calloc(d->methodCount + 1, sizeof(MethodRecord)));
  for (uint32_t i = 0; i < d->methodCount; i++)
    d->methods[i] = MethodRecord{exportFunction(currentPlugin(), v1->methods[i].exportNumber), nullptr,
                                 v1->methods[i].declaration};
  d->events = v1->events;
  d->eventCount = v1->eventCount;
  d->behaviour = v1->behaviour;
  return d;
}

}  // namespace
}  // namespace qx::plugins

using namespace qx::plugins;

extern "C" void RegisterPluginVersion(int32_t version) {
  if (PluginRecord* p = currentPlugin()) p->version = static_cast<uint32_t>(version);
}

extern "C" void RegisterPluginExports(qx::plugin_abi::ExportEntry* exports) {
  if (PluginRecord* p = currentPlugin()) p->exports = exports;
}

extern "C" void PluginMarkSocketUsage() {
  if (PluginRecord* p = currentPlugin()) p->socketFlag = 1;
}

extern "C" void PluginRegisterControl(void* definition) {
  if (!definition) return;
  uint32_t version = *static_cast<uint32_t*>(definition);
  if (version == 3 || version == 4) {
    registerDefinition(static_cast<qx::plugin_abi::ControlDefinition*>(definition));
  } else if (version == 1) {
    auto* v1 = static_cast<qx::plugin_abi::ControlDefinitionV1*>(definition);
    qx::plugin_abi::ControlDefinition* d = converted(v1);
    registerDefinition(d);
    v1->dataOffset = d->dataOffset;
  }
}
