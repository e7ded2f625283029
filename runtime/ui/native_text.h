// Text handed to the native user interface: String bytes (in the ANSI code
// page) as UTF-8, with their length, NUL bytes included.
#pragma once
#include <string>

#include "core/strings.h"

namespace qx::ui {

std::string toNative(const QxString* s);

}  // namespace qx::ui
