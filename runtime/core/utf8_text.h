// String text (bytes in the configured ANSI code page) to and from UTF-8,
// the encoding of the native user interface and of file names.
#pragma once
#include <cstddef>
#include <string>

#include "core/strings.h"

namespace qx::code_page {

// A byte that is no character of the code page becomes U+FFFD.
std::string toUtf8(const QxString* s);
// A new String (owned by the caller); a character that the code page cannot
// hold, or a byte that is no part of valid UTF-8, becomes "?".
QxString* fromUtf8(const char* text, size_t length);
// The byte length (1 or 2) of the String character at byte i of p (n bytes).
int32_t charLength(const uint8_t* p, int32_t n, int32_t i);

}  // namespace qx::code_page
