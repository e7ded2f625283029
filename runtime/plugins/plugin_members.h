// Methods and events that plug-ins add to their classes (control classes,
// plain classes and extensions of existing classes). An entry whose
// declaration does not parse is skipped; the others go on.
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"
#include "plugins/plugin_abi.h"

namespace qx::plugins {

void addProperties(QxClass* c, const plugin_abi::PropertyRecord* records, uint32_t n);
// function (and setter, for methods that can be assigned to) per record.
void addMethods(QxClass* c, const plugin_abi::MethodRecord* records, uint32_t n);
// Writes each added event's handle into its record.
void addEvents(QxClass* c, plugin_abi::EventRecord* records, uint32_t n);

}  // namespace qx::plugins
