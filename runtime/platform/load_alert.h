// The message shown when the application cannot be loaded.
#pragma once

namespace qx::platform {

// Writes the text to stderr and, when a display can be opened, shows it in
// an alert captioned "QX App" with an OK button; returns when it is closed.
void showLoadFailure(const char* text);

}  // namespace qx::platform
