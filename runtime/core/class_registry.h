// The class registry: every runtime class by name. Classes that plug-ins
// register are found through a lookup that the plug-in host installs.
#pragma once
#include "core/class_descriptor.h"

namespace qx::registry {

void add(QxClass* c);  // under its name (anonymous classes: the empty name)
QxClass* find(const QxString* name);
QxClass* findC(const char* name);

// Plug-in classes: controls first, then plain classes; null when unknown.
using PluginClassLookup = QxClass* (*)(const QxString* name);
void setPluginLookup(PluginClassLookup f);
// The registry, then the plug-ins' classes.
QxClass* findAnywhere(const QxString* name);

}  // namespace qx::registry
