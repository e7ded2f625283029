// Property descriptors of plug-in classes: built from property records,
// with the host's field accessors (and their redrawing setters) for records
// that ask for host field access.
#pragma once
#include "core/class_descriptor.h"
#include "plugins/plugin_abi.h"

extern "C" {
void intInvalidateSetter(QxObject* o, int32_t pos, int32_t v);
void boolInvalidateSetter(QxObject* o, int32_t pos, int32_t v);
void stringInvalidateSetter(QxObject* o, int32_t pos, QxString* s);
void objInvalidateSetter(QxObject* o, int32_t pos, QxObject* v);
}

namespace qx::plugins {

// Adds a descriptor for the record at the front of c's properties; false
// (and nothing added) when its type is neither a value type nor a known class.
bool addProperty(QxClass* c, const plugin_abi::PropertyRecord& r);

}  // namespace qx::plugins
