// Linking classes: numbering interface methods and building each class's
// interface dispatch tables.
#pragma once
#include <cstdint>

#include "core/class_descriptor.h"

namespace qx::link {

// Numbers interface methods, starts a new link generation and links every
// descriptor. False when some class failed.
bool linkAll();
// Links one class (and, for application classes, its superclasses) in the
// current generation. False when an interface method has no matching
// implementation; the unmatched slots stay 0.
bool linkClass(QxClass* c);
uint32_t generation();

}  // namespace qx::link
