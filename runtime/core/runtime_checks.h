// Run-time checks of compiled code: type tests, checked casts and the nil
// check (the stack check is stack_guard.h).
#pragma once
#include <cstdint>

#include "core/objects.h"

extern "C" {
int32_t RuntimeObjectIsa(QxObject* o, int32_t classIndex);
void RuntimeCheckCast(QxObject* o, int32_t classIndex);
void RuntimeNilObject();
}

namespace qx::checks {

// o is an instance of the class table's class at index (nil: false; an
// index outside the table: false).
bool isa(const QxObject* o, int32_t classIndex);

}  // namespace qx::checks
