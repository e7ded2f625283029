// Graphics objects: a Graphics is a run-time object whose one field is its
// drawing port (owned, deleted with the object).
#pragma once
#include "core/objects.h"
#include "graphics/drawing_port.h"

namespace qx::gfx {

// A new Graphics object with one count that owns the port.
QxObject* makeGraphics(DrawingPort* port);
// The port of a Graphics object (never null for a made one).
DrawingPort* portOf(QxObject* g);

}  // namespace qx::gfx
