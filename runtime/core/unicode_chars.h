// Unicode character properties the text functions need: simple upper and
// lower case mappings, upper-case test and white space. They come from the
// C library's UTF-8 locale data, with built-in rules for Latin, Greek,
// Cyrillic and full-width letters when that locale is missing.
#pragma once
#include <cstdint>

namespace qx::unicode {

uint32_t toUpper(uint32_t c);
uint32_t toLower(uint32_t c);
bool isUpper(uint32_t c);
bool isAlpha(uint32_t c);
bool isDigit(uint32_t c);
// The space class of the system's character types: tab to carriage
// return, space, no-break space and the other Unicode spaces.
bool isSpace(uint32_t c);
// The blank class: tab, space and no-break spaces.
bool isBlank(uint32_t c);

}  // namespace qx::unicode
