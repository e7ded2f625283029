// The string function library: the entry points that compiled code calls for
// the language's built-in text and number functions, and the few helpers the
// library's files share. Positions seen by the language are 1-based.
#pragma once
#include <cstdint>

#include "core/strings.h"

extern "C" {
// Parts of strings, lengths and character codes (string_parts.cpp).
QxString* StringLeft(QxString* s, int32_t n);
QxString* StringRight(QxString* s, int32_t n);
QxString* StringMid2(QxString* s, int32_t start);
QxString* StringMid3(QxString* s, int32_t start, int32_t count);
int32_t StringLen(QxString* s);
int32_t StringAsc(QxString* s);
QxString* StringChr(int32_t code);
QxString* StringDBCSLeft(QxString* s, int32_t n);
QxString* StringDBCSRight(QxString* s, int32_t n);
QxString* StringDBCSMid2(QxString* s, int32_t start);
QxString* StringDBCSMid3(QxString* s, int32_t start, int32_t count);
int32_t StringDBCSLen(QxString* s);
int32_t StringDBCSAsc(QxString* s);
QxString* StringDBCSChr(int32_t code);
const char* StringGetCString(QxString* s);
const uint8_t* StringGetPString(QxString* s);

// Search, replace and fields (string_search.cpp).
int32_t StringInStr(int32_t start, QxString* s, QxString* find);
int32_t StringDBCSInStr(int32_t start, QxString* s, QxString* find);
QxString* StringReplace(QxString* s, QxString* find, QxString* repl);
QxString* StringReplaceAll(QxString* s, QxString* find, QxString* repl);
int32_t StringCountFields(QxString* s, QxString* sep);
QxString* StringNthField(QxString* s, QxString* sep, int32_t n);

// Case and white space (string_case.cpp, string_trim.cpp).
QxString* StringLCase(QxString* s);
QxString* StringUCase(QxString* s);
QxString* StringTitleCase(QxString* s);
QxString* runLTrim(QxString* s);
QxString* runRTrim(QxString* s);
QxString* runTrim(QxString* s);

// Comparison (string_compare.cpp).
int32_t StringStrCompare(QxString* a, QxString* b, int32_t mode);

// Numbers and text (number_text.cpp, string_format.cpp).
QxString* StringStr(double x);
QxString* runCStr(double x);
QxString* StringStrInteger(int32_t v);   // exact decimal digits
QxString* StringStrBoolean(int32_t b);   // "True" or "False"
double StringVal(QxString* s);
double runCDbl(QxString* s);
QxString* StringFormat(double x, QxString* mask);
QxString* RuntimeHex(int32_t v);
QxString* RuntimeOct(int32_t v);
}

namespace qx::strlib {

// 1-based byte position where character n starts (0 for n < 1 or an empty
// string, length + 1 beyond the last character), and of its last byte.
int32_t charStart(QxString* s, int64_t n);
int32_t charLast(QxString* s, int64_t n);
int32_t charCount(QxString* s);

// The 0-based case-blind search the library shares: offset of the first
// match of find in s at or after byte offset k, or -1.
int32_t search0(QxString* s, QxString* find, int32_t k);

}  // namespace qx::strlib
