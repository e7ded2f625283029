// Number to text and text to number, as the language's Str, CStr, Val and
// CDbl do them, for the library's other files (Format, variants).
#pragma once
#include <cstdint>

namespace qx::number_text {

// Str of x into buf (at least 64 bytes); returns the text's length.
int formatStr(double x, char* buf);
// Val of the n bytes at p (the zero-terminated view is what is read).
double parseVal(const char* p, int32_t n);

}  // namespace qx::number_text
