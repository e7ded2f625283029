// Building a window object from its definition in the application image.
#pragma once
#include <cstdint>

#include "core/objects.h"

extern "C" {
// The window made from the definition block (u32 byte count, then the
// bytes), with one reference; nil when the definition is malformed or the
// window lost its view before construction ended. The global variable, when
// given, holds the window (one reference of its own) from the start.
QxObject* RuntimeCreateWindow(const uint8_t* definition, QxObject** global);
}
