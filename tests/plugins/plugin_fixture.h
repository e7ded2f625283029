// Installs the probe plug-ins and the appearance plug-in once per test
// program, the way start-up does: as a chain of embedded entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/class_descriptor.h"

namespace plugtest {

// The entry of an image's plug-in list for a library's bytes.
std::vector<uint8_t> entryBytes(const std::string& name, const std::vector<uint8_t>& library, uint32_t next = 0);
std::vector<uint8_t> readFile(const std::string& path);
std::string probePath(const char* file);  // a probe library built for the tests
std::string pluginPath();                 // the appearance plug-in

// Builds the runtime classes and installs every plug-in (once).
void installAll();

QxClass* pluginClass(const char* name);
QxPropertyNode* property(QxClass* c, const char* name);
QxMethodNode* method(QxClass* c, const char* name);
QxEventDecl* event(QxClass* c, const char* name);
// A global routine that a plug-in registered.
void* global(const char* name);

}  // namespace plugtest
