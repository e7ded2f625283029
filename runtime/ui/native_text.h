// Text across the native user interface: String bytes (in the ANSI code
// page) as UTF-8 and back, with their lengths, NUL bytes included.
#pragma once
#include <string>

#include "core/strings.h"

namespace qx::ui {

std::string toNative(const QxString* s);
// UTF-8 text of the native side as a new String (one reference); a
// character that the code page lacks becomes '?'.
QxString* fromNative(const char* text, int32_t length);
QxString* fromNative(const std::string& text);

// Positions: the native side counts characters, a String counts bytes
// (two for the double-byte characters of some code pages).
int32_t charsBefore(const QxString* s, int32_t bytes);
int32_t bytesOfChars(const QxString* s, int32_t chars);

}  // namespace qx::ui
