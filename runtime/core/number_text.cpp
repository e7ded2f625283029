// Number to text (Str, CStr, Hex, Oct) and text to number (Val, CDbl).
// Str of a Double writes seven digits: fixed-point for magnitudes from
// 0.00001 up to 1,000,000, otherwise the exponent form of the printf family
// ("1e+07"). Str of an Integer writes all its decimal digits.
#include "core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/string_library.h"

namespace qx::number_text {
namespace {

constexpr int kPrecision = 7;

int stripTrailingZeros(char* buf, int n) {
  if (!memchr(buf, '.', n)) return n;
  while (n > 0 && buf[n - 1] == '0') n--;
  if (n > 0 && buf[n - 1] == '.') n--;
  buf[n] = 0;
  return n;
}

// Value of the digits after "&h", "&o" or "&b", in 32 bits; every byte that
// is not a digit of the base is skipped.
double parseRadix(const char* p, int32_t n) {
  int base;
  switch (p[1]) {
    case 'h': case 'H': base = 16; break;
    case 'o': case 'O': base = 8; break;
    case 'b': case 'B': base = 2; break;
    default: return 0;
  }
  uint32_t v = 0;
  for (int32_t i = 2; i < n; i++) {
    char c = p[i];
    int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    if (d < base) v = v * base + d;
  }
  return (double)(int32_t)v;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// End of the decimal number that starts at p (sign, digits, point, exponent),
// or p itself when no number starts there.
const char* numberEnd(const char* p) {
  const char* q = p;
  if (*q == '+' || *q == '-') q++;
  const char* digits = q;
  while (isDigit(*q)) q++;
  bool intDigits = q > digits;
  bool fracDigits = false;
  if (*q == '.') {
    const char* f = ++q;
    while (isDigit(*q)) q++;
    fracDigits = q > f;
  }
  if (!intDigits && !fracDigits) return p;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') e++;
    if (isDigit(*e)) {
      while (isDigit(*e)) e++;
      q = e;
    }
  }
  return q;
}

}  // namespace

int formatStr(double x, char* buf) {
  if (x == 0) x = 0;  // negative zero prints as 0
  double a = fabs(x);
  if (x == 0 || (a >= 0.00001 && a < 1000000)) {
    int n = snprintf(buf, 64, "%.*f", kPrecision, x);
    return stripTrailingZeros(buf, n);
  }
  return snprintf(buf, 64, "%.*g", kPrecision, x);
}

double parseVal(const char* p, int32_t n) {
  if (n >= 2 && p[0] == '&') return parseRadix(p, n);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
  const char* end = numberEnd(p);
  if (end == p) return 0;
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    // strtod would read a hexadecimal number here; the number is just "0".
    return *p == '-' ? -0.0 : 0.0;
  }
  return strtod(p, nullptr);
}

}  // namespace qx::number_text

using namespace qx;

namespace {

QxString* digitsOf(uint32_t v, int bits) {
  static const char kDigits[] = "0123456789ABCDEF";
  char buf[16];
  int i = sizeof buf;
  uint32_t mask = (1u << bits) - 1;
  do {
    buf[--i] = kDigits[v & mask];
    v >>= bits;
  } while (v);
  return strings::make(buf + i, (int32_t)sizeof buf - i);
}

}  // namespace

extern "C" {

QxString* StringStr(double x) {
  char buf[64];
  int n = number_text::formatStr(x, buf);
  return strings::make(buf, n);
}

QxString* runCStr(double x) { return StringStr(x); }

QxString* StringStrInteger(int32_t v) { return strings::fromInt(v); }

QxString* StringStrBoolean(int32_t b) { return b ? strings::make("True", 4) : strings::make("False", 5); }

double StringVal(QxString* s) { return number_text::parseVal(strings::text(s), strings::length(s)); }

double runCDbl(QxString* s) { return StringVal(s); }

QxString* RuntimeHex(int32_t v) { return digitsOf((uint32_t)v, 4); }
QxString* RuntimeOct(int32_t v) { return digitsOf((uint32_t)v, 3); }

}  // extern "C"
