// The plug-in host's own state: the list of loaded plug-ins, the plug-in
// being installed, and the classes that plug-ins registered (controls and
// plain classes) with the definitions behind them.
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"
#include "plugins/plugin_abi.h"

namespace qx::plugins {

// One per loaded plug-in, newest first.
struct PluginRecord {
  PluginRecord* next;
  plugin_abi::ExportEntry* exports;
  int32_t unused[2];  // -1
  uint32_t zero;
  uint32_t version;   // 1 until RegisterPluginVersion
  uint8_t socketFlag;
};

// Calls the library's entry point with a new record as the current plug-in.
void runPluginMain(plugin_abi::PluginMain main);
// The plug-in whose entry point is running, or null.
PluginRecord* currentPlugin();
PluginRecord* loadedPlugins();
// The function of the current plug-in's export n, or null.
void* exportFunction(const PluginRecord* p, uint32_t n);

// A control class made from a definition (always in version-4 form).
struct ControlClass {
  ControlClass* next;
  QxClass* cls;
  const plugin_abi::ControlDefinition* definition;
  PluginRecord* plugin;
};
ControlClass* controlClasses();  // newest first
void addControlClass(QxClass* c, const plugin_abi::ControlDefinition* d);
// The definition behind o's class chain (a subclass made by the image finds
// its plug-in superclass); null for objects of other classes.
const ControlClass* controlClassOf(const QxObject* o);
// A behaviour slot of o's definition, or null.
void* behaviourSlot(const QxObject* o, int slot);

void addPlainClass(QxClass* c);
// Plug-in classes by name: controls first, then plain classes.
QxClass* findPluginClass(const QxString* name);
// Runtime classes first, then plug-in controls, then plug-in classes.
QxClass* findClassAnywhere(const char* name);

// Global methods that plug-ins registered, by name.
void addGlobalRoutine(QxString* name, void* code);

}  // namespace qx::plugins
