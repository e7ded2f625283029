// Case-blind search (InStr and its double-byte variant), replace and fields.
// All of them ignore case as the system code page's upper-casing defines it;
// the double-byte search never lets a match start on a trail byte.
#include <cstring>
#include <string>

#include "core/char_classes.h"
#include "core/string_library.h"

namespace qx::strlib {
namespace {

// One search of find in s, reusable from several offsets: on a single-byte
// code page the bytes are compared through the upper-case table; on a
// double-byte one both texts are upper-cased once and compared exactly.
class Searcher {
 public:
  Searcher(QxString* s, QxString* find)
      : t_(char_classes::tables()),
        s_((const uint8_t*)strings::text(s)),
        f_((const uint8_t*)strings::text(find)),
        n_(strings::length(s)),
        m_(strings::length(find)) {
    if (t_.doubleByte) {
      upperS_.assign((const char*)s_, n_);
      upperF_.assign((const char*)f_, m_);
      char_classes::upperInPlace((uint8_t*)upperS_.data(), n_);
      char_classes::upperInPlace((uint8_t*)upperF_.data(), m_);
      s_ = (const uint8_t*)upperS_.data();
      f_ = (const uint8_t*)upperF_.data();
    }
  }

  // 0-based offset of the first match at or after k, or -1.
  int32_t next(int32_t k) const {
    if (n_ == 0 || m_ == 0 || k < 0) return -1;
    return t_.doubleByte ? nextDoubleByte(k) : nextSingleByte(k);
  }

 private:
  int32_t nextSingleByte(int32_t k) const {
    const uint8_t* up = t_.upper;
    const uint8_t first = up[f_[0]];
    for (int32_t i = k, last = n_ - m_; i <= last; i++) {
      if (up[s_[i]] != first) continue;
      int32_t j = 1;
      while (j < m_ && up[s_[i + j]] == up[f_[j]]) j++;
      if (j == m_) return i;
    }
    return -1;
  }

  int32_t nextDoubleByte(int32_t k) const {
    for (int32_t i = k, last = n_ - m_; i <= last;) {
      if (memcmp(s_ + i, f_, m_) == 0) return i;
      i += t_.lead[s_[i]] ? 2 : 1;
    }
    return -1;
  }

  const char_classes::Tables& t_;
  const uint8_t* s_;
  const uint8_t* f_;
  int32_t n_, m_;
  std::string upperS_, upperF_;
};

// Number of the character that begins at 0-based byte offset b.
int32_t charNumberAt(QxString* s, int32_t b) {
  const char_classes::Tables& t = char_classes::tables();
  const uint8_t* p = (const uint8_t*)strings::text(s);
  const uint8_t* end = p + strings::length(s);
  int32_t number = 1;
  for (const uint8_t* q = p; q < p + b; q += char_classes::charBytes(t, q, end)) number++;
  return number;
}

}  // namespace

int32_t search0(QxString* s, QxString* find, int32_t k) { return Searcher(s, find).next(k); }

}  // namespace qx::strlib

using namespace qx;

extern "C" {

int32_t StringInStr(int32_t start, QxString* s, QxString* find) {
  if (strings::length(s) == 0) return 0;
  if (strings::length(find) == 0) return start > 0 ? start - 1 : 0;
  if (start < 1) start = 1;
  if (start > strings::length(s)) return 0;
  return strlib::search0(s, find, start - 1) + 1;
}

int32_t StringDBCSInStr(int32_t start, QxString* s, QxString* find) {
  if (!char_classes::isDoubleByte()) return StringInStr(start, s, find);
  if (strings::length(s) == 0 || strings::length(find) == 0) return 0;
  int32_t b = start < 1 ? 1 : strlib::charStart(s, start);
  if (b > strings::length(s)) return 0;
  int32_t at = strlib::search0(s, find, b - 1);
  return at < 0 ? 0 : strlib::charNumberAt(s, at);
}

QxString* StringReplace(QxString* s, QxString* find, QxString* repl) {
  int32_t p = strlib::search0(s, find, 0);
  if (p < 0) return strings::retain(s);
  QxString* head = strings::left(s, p);
  QxString* rest = strings::tail(s, p + strings::length(find));
  QxString* a = strings::concat(head, repl);
  QxString* r = strings::concat(a, rest);
  RuntimeUnlockString(head);
  RuntimeUnlockString(rest);
  RuntimeUnlockString(a);
  return r;
}

// Text inserted by repl is never searched again: the search resumes in the
// rest of the original text, after the matched bytes.
QxString* StringReplaceAll(QxString* s, QxString* find, QxString* repl) {
  strlib::Searcher searcher(s, find);
  int32_t p = searcher.next(0);
  if (p < 0) return strings::retain(s);
  const char* src = strings::text(s);
  std::string out;
  int32_t from = 0;
  for (; p >= 0; p = searcher.next(from)) {
    out.append(src + from, p - from);
    out.append(strings::text(repl), strings::length(repl));
    from = p + strings::length(find);
  }
  out.append(src + from, strings::length(s) - from);
  return strings::makeSized(out.data(), out.size());
}

int32_t StringCountFields(QxString* s, QxString* sep) {
  if (strings::length(s) == 0) return 0;
  if (strings::length(sep) == 0) return 1;
  strlib::Searcher searcher(s, sep);
  int32_t count = 1;
  for (int32_t p = searcher.next(0); p >= 0; p = searcher.next(p + strings::length(sep))) count++;
  return count;
}

QxString* StringNthField(QxString* s, QxString* sep, int32_t n) {
  if (strings::length(s) == 0 || n < 1 || strings::length(sep) == 0) return nullptr;
  strlib::Searcher searcher(s, sep);
  int32_t from = 0;
  for (int32_t field = 1; field < n; field++) {
    int32_t p = searcher.next(from);
    if (p < 0) return nullptr;
    from = p + strings::length(sep);
  }
  int32_t end = searcher.next(from);
  if (end < 0) end = strings::length(s);
  return strings::mid(s, from, end - from);
}

}  // extern "C"
