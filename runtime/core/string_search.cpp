// Case-blind search (InStr and its double-byte variant), replace and fields.
// All of them ignore case as the system code page's upper-casing defines it;
// the double-byte search never lets a match start on a trail byte.
#include <cstring>
#include <string>

#include "core/char_classes.h"
#include "core/string_library.h"

namespace qx::sl {
namespace {

// One search of find in s, reusable from several offsets: on a single-byte
// code page the bytes are compared through the upper-case table; on a
// double-byte one both texts are upper-cased once and compared exactly.
class Searcher {
 public:
  Searcher(QxString* s, QxString* find)
      : t_(cc::tables()),
        s_((const uint8_t*)str::text(s)),
        f_((const uint8_t*)str::text(find)),
        n_(str::length(s)),
        m_(str::length(find)) {
    if (t_.doubleByte) {
      upperS_.assign((const char*)s_, n_);
      upperF_.assign((const char*)f_, m_);
      cc::upperInPlace((uint8_t*)upperS_.data(), n_);
      cc::upperInPlace((uint8_t*)upperF_.data(), m_);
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

  const cc::Tables& t_;
  const uint8_t* s_;
  const uint8_t* f_;
  int32_t n_, m_;
  std::string upperS_, upperF_;
};

// Number of the character that begins at 0-based byte offset b.
int32_t charNumberAt(QxString* s, int32_t b) {
  const cc::Tables& t = cc::tables();
  const uint8_t* p = (const uint8_t*)str::text(s);
  const uint8_t* end = p + str::length(s);
  int32_t number = 1;
  for (const uint8_t* q = p; q < p + b; q += cc::charBytes(t, q, end)) number++;
  return number;
}

}  // namespace

int32_t search0(QxString* s, QxString* find, int32_t k) { return Searcher(s, find).next(k); }

}  // namespace qx::sl

using namespace qx;

extern "C" {

int32_t StringInStr(int32_t start, QxString* s, QxString* find) {
  if (str::length(s) == 0) return 0;
  if (str::length(find) == 0) return start > 0 ? start - 1 : 0;
  if (start < 1) start = 1;
  if (start > str::length(s)) return 0;
  return sl::search0(s, find, start - 1) + 1;
}

int32_t StringDBCSInStr(int32_t start, QxString* s, QxString* find) {
  if (!cc::isDoubleByte()) return StringInStr(start, s, find);
  if (str::length(s) == 0 || str::length(find) == 0) return 0;
  int32_t b = start < 1 ? 1 : sl::charStart(s, start);
  if (b > str::length(s)) return 0;
  int32_t at = sl::search0(s, find, b - 1);
  return at < 0 ? 0 : sl::charNumberAt(s, at);
}

QxString* StringReplace(QxString* s, QxString* find, QxString* repl) {
  int32_t p = sl::search0(s, find, 0);
  if (p < 0) return str::retain(s);
  QxString* head = str::left(s, p);
  QxString* rest = str::tail(s, p + str::length(find));
  QxString* a = str::concat(head, repl);
  QxString* r = str::concat(a, rest);
  RuntimeUnlockString(head);
  RuntimeUnlockString(rest);
  RuntimeUnlockString(a);
  return r;
}

// Text inserted by repl is never searched again: the search resumes in the
// rest of the original text, after the matched bytes.
QxString* StringReplaceAll(QxString* s, QxString* find, QxString* repl) {
  sl::Searcher searcher(s, find);
  int32_t p = searcher.next(0);
  if (p < 0) return str::retain(s);
  const char* src = str::text(s);
  std::string out;
  int32_t from = 0;
  for (; p >= 0; p = searcher.next(from)) {
    out.append(src + from, p - from);
    out.append(str::text(repl), str::length(repl));
    from = p + str::length(find);
  }
  out.append(src + from, str::length(s) - from);
  return str::make(out.data(), (int32_t)out.size());
}

int32_t StringCountFields(QxString* s, QxString* sep) {
  if (str::length(s) == 0) return 0;
  if (str::length(sep) == 0) return 1;
  sl::Searcher searcher(s, sep);
  int32_t count = 1;
  for (int32_t p = searcher.next(0); p >= 0; p = searcher.next(p + str::length(sep))) count++;
  return count;
}

QxString* StringNthField(QxString* s, QxString* sep, int32_t n) {
  if (str::length(s) == 0 || n < 1 || str::length(sep) == 0) return nullptr;
  sl::Searcher searcher(s, sep);
  int32_t from = 0;
  for (int32_t field = 1; field < n; field++) {
    int32_t p = searcher.next(from);
    if (p < 0) return nullptr;
    from = p + str::length(sep);
  }
  int32_t end = searcher.next(from);
  if (end < 0) end = str::length(s);
  return str::mid(s, from, end - from);
}

}  // extern "C"
