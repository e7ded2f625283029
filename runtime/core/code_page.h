// Code pages: the runtime's configured ANSI code page (the one that String
// bytes are in) and the mapping of Windows code page numbers to the system's
// iconv converters, with one-character decoding and encoding over them.
#pragma once
#include <cstdint>

namespace qx::code_page {

constexpr int32_t kDefaultCodePage = 1252;

// The code page of String text: the runtime's configured ANSI code page
// (QX_CODEPAGE, default 1252) when iconv supports it and it is a single- or
// double-byte code page, else Windows-1252.
int32_t systemCodePage();
// Changes the code page of String text (start-up and tests), under the same
// condition. The character tables follow on their next use.
void setSystemCodePage(int32_t cp);
// Counts changes of the system code page, so that tables built from it can
// tell that they are stale.
uint32_t generation();

// The iconv name of a Windows code page number, or null when there is none.
const char* iconvName(int32_t cp);
// True when iconv can convert from and to the code page.
bool isValid(int32_t cp);

// A converter between one code page and UTF-32 (host order), both ways.
struct Codec {
  void* toUnicode = nullptr;    // iconv_t, or null
  void* fromUnicode = nullptr;  // iconv_t, or null
  bool open(int32_t cp);
  void close();
  // Decodes exactly the n bytes as one character: its code point, or -1
  // when they are not exactly one valid character.
  int32_t decode(const uint8_t* bytes, int n);
  // Encodes one code point: the number of bytes written to out (at most 4),
  // or 0 when the code page has no such character.
  int encode(uint32_t cp, uint8_t out[4]);
  // True when the byte alone is the first part of a longer character.
  bool isIncomplete(uint8_t b);
};

}  // namespace qx::code_page
