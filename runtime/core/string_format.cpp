// Format: a number laid out by a mask of placeholders ("#" digit if any, "0"
// digit or zero), a decimal point, grouping, percent, exponent and literal
// characters, with up to three sections (positive; negative; zero). The
// decimal point is always "." and the group separator ",".
#include <cstdio>
#include <cstring>
#include <string>

#include "core/string_library.h"

using namespace qx;

namespace qx::format {
namespace {

struct Survey {
  int intPlaces = 0;   // "#" and "0" before the first "."
  int fracPlaces = 0;  // "#" and "0" after it
  bool percent = false;
  bool grouping = false;
  bool exponent = false;
  int expZeros = 0;  // "0" places after the exponent letter: least exponent digits
};

Survey survey(const std::string& m) {
  Survey s;
  bool afterPoint = false;
  for (size_t i = 0; i < m.size(); i++) {
    char c = m[i];
    if (c == '\\') {
      i++;
    } else if ((c == '#' || c == '0') && s.exponent) {
      if (c == '0') s.expZeros++;
    } else if (c == '#' || c == '0') {
      (afterPoint ? s.fracPlaces : s.intPlaces)++;
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == '%') {
      s.percent = true;
    } else if (c == ',') {
      s.grouping = true;
    } else if (c == 'e' || c == 'E') {
      s.exponent = true;
    }
  }
  return s;
}

// The working mask: the section that the value's sign selects.
std::string chooseSection(QxString* mask, double& x, bool& negative) {
  negative = false;
  if (strings::keywordEqualsC(mask, "Scientific")) return "-#.000000E+";
  std::string sections[3];
  int count = 1;
  const char* m = strings::text(mask);
  for (int32_t i = 0, n = strings::length(mask); i < n; i++) {
    if (m[i] == ';' && count < 3) count++;
    else sections[count - 1] += m[i];
  }
  if (x > 0) return sections[0];
  if (x < 0) {
    negative = true;
    x = -x;
    return count >= 2 ? sections[1] : sections[0];
  }
  return (x == 0 && count == 3) ? sections[2] : sections[0];
}

// The digit text T of the value, trimmed as the mask's places ask.
std::string digitText(double x, Survey& sv, int& expAt) {
  if (x == 0) x = 0;  // negative zero counts as zero
  // A mask with an exponent always gets the exponent form, with one digit
  // before the point and as many after it as the mask has places there.
  const char* form = sv.exponent ? "%.*e" : "%.*f";
  int precision = sv.fracPlaces;
  std::string t(snprintf(nullptr, 0, form, precision, x) + 1, '\0');
  t.resize(snprintf(t.data(), t.size(), form, precision, x));
  t.erase(0, t.find_first_not_of(' '));
  size_t e = t.find_first_of("eE");
  if (sv.fracPlaces > 0) {
    if (sv.exponent && e != std::string::npos) {
      while (e > 0 && t[e - 1] == '0') t.erase(--e, 1);
    } else if (t.find('.') != std::string::npos) {
      // Only zeros after a point go: "%g" may give "1200" without one.
      while (!t.empty() && t.back() == '0') t.pop_back();
    }
  }
  if (e == std::string::npos) sv.exponent = false;
  expAt = e == std::string::npos ? (int)t.size() : (int)e;
  return t;
}

struct Layout {
  const std::string& t;
  int p;  // end of the mantissa digits in t
  int q;  // characters before the point
  const Survey& sv;
  std::string out;

  // The first characters of t when there are more integer digits than
  // integer places: all of them go to the first placeholder.
  void overflowDigits() {
    for (int j = 0; j < q - sv.intPlaces + 1; j++) {
      if (sv.grouping && j > 0 && (q - j) % 3 == 0) out += ',';
      out += t[j];
    }
  }

  void placeholder(char c, int k, bool afterPoint) {
    char pending = 0;
    int s;
    if (!afterPoint) {
      if (k == 0 && q > sv.intPlaces) return overflowDigits();
      s = q + k - sv.intPlaces;
      if (sv.grouping && k > 0 && (q - s) % 3 == 0) pending = ',';
    } else {
      s = q + k + 1;
    }
    if (s >= 0 && s < p) {
      if (pending) out += pending;
      out += t[s];
    } else if (c == '0') {
      if (pending) out += pending;
      out += '0';
    }
  }

  // The exponent of t shaped by the mask character after the "E" or "e";
  // returns the mask characters used.
  int exponentDigits(char next) {
    std::string digits = t.substr(p + 1);
    if (sv.expZeros > 0) {
      // As many digits as the mask has "0" places after the letter.
      size_t first = (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
      while (digits.size() - first > (size_t)sv.expZeros && digits[first] == '0')
        digits.erase(first, 1);
      while (digits.size() - first < (size_t)sv.expZeros) digits.insert(first, 1, '0');
    }
    bool signed_ = !digits.empty() && (digits[0] == '+' || digits[0] == '-');
    if (next == '+') {
      if (!signed_) out += '+';
      out += digits;
      return 1;
    }
    if (next == '-') {
      out += (signed_ && digits[0] == '+') ? digits.substr(1) : digits;
      return 1;
    }
    out += digits;
    return 0;
  }
};

std::string layOut(const std::string& m, const std::string& t, int p, const Survey& sv, double x,
                   bool negative) {
  size_t point = t.find('.');
  Layout l{t, p, point == std::string::npos ? (int)t.size() : (int)point, sv, {}};
  int k = 0;
  bool afterPoint = false;
  bool inExponent = false;  // the places after the exponent letter are its digits
  for (size_t i = 0; i < m.size(); i++) {
    char c = m[i];
    if (inExponent && (c == '#' || c == '0')) continue;
    switch (c) {
      case '\\':
        if (i + 1 < m.size()) l.out += m[++i];
        break;
      case '#':
      case '0':
        l.placeholder(c, k++, afterPoint);
        break;
      case '.':
        if (!afterPoint) l.out += '.';
        if (!afterPoint) k = 0;
        afterPoint = true;
        break;
      case '+':
        if (negative) l.out += '-';
        else if (x > 0) l.out += '+';
        break;
      case '-':
        if (negative) l.out += '-';
        break;
      case '%':
      case '(':
      case ')':
        l.out += c;
        break;
      case 'E':
      case 'e':
        if (inExponent) break;
        inExponent = true;
        if (sv.exponent) {
          l.out += c;
          i += l.exponentDigits(i + 1 < m.size() ? m[i + 1] : 0);
        } else if (i + 1 < m.size() && (m[i + 1] == '+' || m[i + 1] == '-')) {
          i++;  // no exponent in the digits: the whole exponent part is dropped
        }
        break;
      default:
        break;
    }
  }
  return l.out;
}

}  // namespace
}  // namespace qx::format

extern "C" QxString* StringFormat(double x, QxString* mask) {
  if (strings::length(mask) == 0) return nullptr;
  bool negative;
  std::string m = format::chooseSection(mask, x, negative);
  format::Survey sv = format::survey(m);
  if (sv.percent) x *= 100;
  int p;
  std::string t = format::digitText(x, sv, p);
  std::string out = format::layOut(m, t, p, sv, x, negative);
  return strings::makeSized(out.data(), out.size());
}
