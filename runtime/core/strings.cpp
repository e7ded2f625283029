// String records: creation, reference counting, copy-on-write and the core
// byte operations that the string library and the rest of the runtime use.
#include "core/strings.h"

#include <cstdio>
#include <cstring>

#include "core/block_alloc.h"

namespace qx::strings {
namespace {

// The buffer size of a record of n bytes of text.
int32_t bufferBytes(int64_t n) {
  if (n > kMaxLength) blocks::outOfMemory(static_cast<uint64_t>(n) + 2);
  return static_cast<int32_t>(n + 2);
}

// A new record of n >= 1 bytes, text uninitialised but terminated. Lengths
// are reckoned in 64 bits: two long texts together may not fit a record.
QxString* allocate(int64_t n) {
  int32_t size = bufferBytes(n);
  auto* s = static_cast<QxString*>(blocks::alloc(sizeof(QxString)));
  s->buffer = static_cast<uint8_t*>(blocks::alloc(size));
  s->refs = 1;
  s->bufferSize = static_cast<uint32_t>(size);
  s->length = static_cast<int32_t>(n);
  s->buffer[0] = static_cast<uint8_t>(n > 255 ? 255 : n);
  s->buffer[n + 1] = 0;
  return s;
}

void destroy(QxString* s) {
  blocks::release(s->buffer, static_cast<int32_t>(s->bufferSize));
  blocks::release(s, sizeof(QxString));
}

}  // namespace

QxString* make(const void* bytes, int32_t n) {
  if (n < 1) return nullptr;
  QxString* s = allocate(n);
  if (bytes) std::memcpy(s->buffer + 1, bytes, static_cast<size_t>(n));
  return s;
}

QxString* makeSized(const void* bytes, uint64_t n) {
  if (n > uint64_t{kMaxLength}) blocks::outOfMemory(n + 2);
  return make(bytes, static_cast<int32_t>(n));
}

QxString* fromCString(const char* z) {
  return z ? make(z, static_cast<int32_t>(std::strlen(z))) : nullptr;
}

QxString* fromPString(const uint8_t* p) { return p ? make(p + 1, p[0]) : nullptr; }

namespace {

// Digits written out directly: Str of an Integer is common in loops that
// build text, and formatting through printf costs several times as much.
// The text ends at `end`; returns where it begins.
char* intDigits(int32_t v, char* end) {
  char* p = end;
  uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) *--p = '-';
  return p;
}

}  // namespace

QxString* fromInt(int32_t v) {
  char buf[12];
  char* begin = intDigits(v, buf + sizeof buf);
  return make(begin, static_cast<int32_t>(buf + sizeof buf - begin));
}

QxString* left(QxString* s, int32_t n) {
  int32_t len = length(s);
  if (n >= len) return retain(s);
  return n <= 0 ? nullptr : make(s->buffer + 1, n);
}

QxString* right(QxString* s, int32_t n) {
  int32_t len = length(s);
  if (n >= len) return retain(s);
  return n <= 0 ? nullptr : make(s->buffer + 1 + (len - n), n);
}

QxString* tail(QxString* s, int32_t k) {
  int32_t len = length(s);
  if (k >= len) return nullptr;
  if (k <= 0) return retain(s);
  return make(s->buffer + 1 + k, len - k);
}

QxString* mid(QxString* s, int32_t k, int32_t n) {
  int32_t len = length(s);
  if (k < 0) k = 0;
  if (k >= len || n < 1) return nullptr;
  if (k == 0 && n == len) return retain(s);
  int32_t take = n < len - k ? n : len - k;
  return make(s->buffer + 1 + k, take);
}

QxString* concat(QxString* a, QxString* b) {
  int32_t la = length(a), lb = length(b);
  if (lb == 0) return retain(a);
  if (la == 0) return retain(b);
  QxString* r = allocate(int64_t{la} + lb);
  std::memcpy(r->buffer + 1, a->buffer + 1, static_cast<size_t>(la));
  std::memcpy(r->buffer + 1 + la, b->buffer + 1, static_cast<size_t>(lb));
  return r;
}

QxString* appendByte(QxString* s, uint8_t b) {
  int32_t len = length(s);
  QxString* r = allocate(int64_t{len} + 1);
  if (len) std::memcpy(r->buffer + 1, s->buffer + 1, static_cast<size_t>(len));
  r->buffer[len + 1] = b;
  return r;
}

uint8_t* writableByte(QxString** sp, int32_t k) {
  QxString* s = *sp;
  if (s->refs != 1) {
    QxString* copy = make(s->buffer + 1, s->length);
    RuntimeUnlockString(s);
    *sp = s = copy;
  }
  return s->buffer + 1 + k;
}

int32_t intValue(const QxString* s) {
  int32_t n = length(s);
  if (n == 0) return 0;
  const uint8_t* p = s->buffer + 1;
  bool negative = p[0] == '-';
  uint32_t v = 0;  // unsigned: the arithmetic wraps
  for (int32_t i = negative ? 1 : 0; i < n; i++)
    if (p[i] >= '0' && p[i] <= '9') v = v * 10 + (p[i] - '0');
  return static_cast<int32_t>(negative ? 0u - v : v);
}

}  // namespace qx::strings

// Counts change atomically: a String may be handed to another thread.
extern "C" void RuntimeLockString(QxString* s) { qx::strings::retain(s); }

extern "C" void RuntimeUnlockString(QxString* s) {
  if (s && __atomic_sub_fetch(&s->refs, 1u, __ATOMIC_ACQ_REL) == 0) qx::strings::destroy(s);
}

extern "C" QxString* RuntimeAddString(QxString* a, QxString* b) { return qx::strings::concat(a, b); }

namespace qx::strings {
namespace {

// Whether the record may grow in place: the variable holds its only
// reference and the runtime made it (an image constant's buffer-size word
// is its length, never length + 2, and its text is never freed).
bool growable(const QxString* s) { return s->refs == 1 && s->bufferSize >= static_cast<uint32_t>(s->length) + 2; }

// The length word, the length byte and the end byte after an append in place.
void lengthened(QxString* s, int32_t n) {
  s->length = n;
  s->buffer[0] = static_cast<uint8_t>(n > 255 ? 255 : n);
  s->buffer[n + 1] = 0;
}

// Room for a text of `length` bytes, doubling, so that n appends copy O(n)
// bytes in all; the doubling stops at the largest record.
void reserve(QxString* s, int64_t length) {
  uint32_t need = static_cast<uint32_t>(bufferBytes(length));
  if (need <= s->bufferSize) return;
  uint64_t doubled = uint64_t{s->bufferSize} * 2;
  uint32_t size = doubled <= need ? need : doubled > uint64_t{kMaxLength} + 2 ? kMaxLength + 2 : static_cast<uint32_t>(doubled);
  auto* buffer = static_cast<uint8_t*>(blocks::alloc(static_cast<int32_t>(size)));
  std::memcpy(buffer, s->buffer, static_cast<size_t>(s->length) + 2);
  blocks::release(s->buffer, static_cast<int32_t>(s->bufferSize));
  s->buffer = buffer;
  s->bufferSize = size;
}

}  // namespace
}  // namespace qx::strings

// var = var + b for a String variable at `var`, the compiler's form of that
// assignment: the record grows in place when nobody else can see it (see
// growable), otherwise the variable gets a new record as RuntimeAddString
// makes it and releases the old one. Either way every other holder of the
// old text keeps it.
extern "C" void StringAppendTo(QxString** var, QxString* b) {
  using namespace qx::strings;
  QxString* a = *var;
  int32_t la = length(a), lb = length(b);
  if (lb == 0) return;
  if (la == 0 || !growable(a)) {
    *var = concat(a, b);
    RuntimeUnlockString(a);
    return;
  }
  reserve(a, int64_t{la} + lb);
  std::memcpy(a->buffer + 1 + la, b->buffer + 1, static_cast<size_t>(lb));
  lengthened(a, la + lb);
}

// var = var + Str(v) for a String variable at `var`: as StringAppendTo with
// the digits of v, which need no record of their own when var's grows in
// place.
extern "C" void StringAppendInteger(QxString** var, int32_t v) {
  using namespace qx::strings;
  QxString* a = *var;
  int32_t la = length(a);
  if (la == 0 || !growable(a)) {
    QxString* digits = fromInt(v);
    StringAppendTo(var, digits);
    RuntimeUnlockString(digits);
    return;
  }
  char buf[12];
  char* begin = intDigits(v, buf + sizeof buf);
  auto lb = static_cast<int32_t>(buf + sizeof buf - begin);
  reserve(a, int64_t{la} + lb);
  std::memcpy(a->buffer + 1 + la, begin, static_cast<size_t>(lb));
  lengthened(a, la + lb);
}
