// The message box of the runtime.
#pragma once
#include "core/strings.h"

extern "C" void RuntimeMsgBox(QxString* text);

namespace qx::ui {

// From now on an unhandled exception's message is shown in a message box
// as well as written to stderr (windowed programs install it).
void installUnhandledReporter();

}  // namespace qx::ui
