// UTF-8 literals to code-page bytes through iconv, one character at a time
// so that a character the code page lacks can be named.
#include "compiler/literal_text.h"

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qx::lang {

namespace {

// This is used when QX_CODEPAGE is unset, not a positive number, or not a code page iconv can
// open.
constexpr int kDefaultCodePage = 1252;

std::string iconvName(int cp) { return "CP" + std::to_string(cp); }

bool available(int cp) {
  // Opening and closing a converter only probes whether iconv serves the code page.
  iconv_t c = iconv_open(iconvName(cp).c_str(), "UTF-8");
  if (c == (iconv_t)-1) return false;
  iconv_close(c);
  return true;
}

// The code point at s[i] (advancing i), or -1 when the bytes there are not
// one well-formed UTF-8 character.
int32_t nextCodePoint(const std::string& s, size_t& i) {
  uint8_t b = uint8_t(s[i++]);
  if (b < 0x80) return b;
  // The lead byte gives the count of continuation bytes; stray continuation bytes and the overlong
  // leads 0xC0 and 0xC1 give -1. A sequence cut off by the end of the string is rejected before
  // any byte is read.
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (extra < 0 || i + size_t(extra) > s.size()) return -1;
  // The mask 0x3F >> extra keeps the lead byte's payload bits. For "é" (C3 A9): extra = 1, and cp
  // = 0x03 << 6 | 0x29 = 0xE9.
  int32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; k++) {
    uint8_t c = uint8_t(s[i++]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (c & 0x3F);
  }
  static const int32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  // This rejects overlong encodings (such as E0 80 80 giving 0), values above 0x10FFFF, and
  // surrogates.
  if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return -1;
  return cp;
}

}  // namespace

int literalCodePage() {
  // The static initialiser reads the environment once per process, so every literal uses the same
  // code page.
  static const int cp = [] {
    const char* v = std::getenv("QX_CODEPAGE");
    int n = v ? int(std::strtol(v, nullptr, 10)) : kDefaultCodePage;
    return n > 0 && available(n) ? n : kDefaultCodePage;
  }();
  return cp;
}

// The function expects why to be empty on entry, since it never clears it. On failure, out holds
// the bytes converted before the offending character.
bool literalBytes(const std::string& utf8, std::string& out, std::string& why) {
  out.clear();
  iconv_t c = (iconv_t)-1;
  for (size_t i = 0; i < utf8.size();) {
    size_t start = i;
    int32_t cp = nextCodePoint(utf8, i);
    if (cp < 0) {
      why = "the string literal is not UTF-8 text";
      break;
    }
    if (cp < 0x80) {
      out += char(cp);
      continue;
    }
    // The converter is opened only at the first non-ASCII character; ASCII bytes are copied as
    // they are.
    if (c == (iconv_t)-1) c = iconv_open(iconvName(literalCodePage()).c_str(), "UTF-8");
    char in[4], bytes[8];
    // n is 1 to 4 bytes, which fits in; bytes leaves room for multi-byte code-page output.
    size_t n = i - start, inLeft = n, outLeft = sizeof bytes;
    utf8.copy(in, n, start);
    char *inp = in, *outp = bytes;
    // The conversion state is reset before each character, which is converted on its own so that
    // the one a code page lacks can be named.
    iconv(c, nullptr, nullptr, nullptr, nullptr);
    if (c == (iconv_t)-1 || iconv(c, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
      why = "the character " + utf8.substr(start, n) + " (" + code + ") is not in code page " +
            std::to_string(literalCodePage());
      break;
    }
    out.append(bytes, sizeof bytes - outLeft);
  }
  if (c != (iconv_t)-1) iconv_close(c);
  return why.empty();
}

}  // namespace qx::lang
