// Strings: the counted, reference-counted text type that compiled code, the
// runtime and plug-ins exchange, its entry points and the core operations the
// rest of the runtime builds on.
//
// Ownership: arguments are borrowed; every QxString* result carries one
// reference owned by the caller. The null pointer is the empty string and no
// operation ever makes a record of length 0.
#pragma once
#include <array>
#include <cstdint>
#include <climits>

// The record layout is shared with compiled code, constants in the
// application image and plug-ins: four 32-bit words.
struct QxString {
  uint32_t refs;        // reference count
  uint8_t* buffer;      // length byte (capped at 255), text, 0 byte
  uint32_t bufferSize;  // at least length + 2 for runtime-made records (spare room after appends)
  int32_t length;       // bytes of text, at least 1
};
static_assert(sizeof(QxString) == 16, "string record is four words");

extern "C" {
void RuntimeLockString(QxString* s);
void RuntimeUnlockString(QxString* s);
QxString* RuntimeAddString(QxString* a, QxString* b);
void StringAppendTo(QxString** var, QxString* b);
void StringAppendInteger(QxString** var, int32_t v);
int32_t RuntimeStringCompare(QxString* a, QxString* b);
const uint8_t* StringToPString(QxString* s);
const char* StringToCString(QxString* s);
uint32_t StringToOSType(QxString* s);
int32_t FPToInt(double d);
double IntToFP(int32_t i);
void lineTrace(QxString* line);
}

namespace qx::strings {

// Constructors (each result owned by the caller).
QxString* make(const void* bytes, int32_t n);  // null bytes + n > 0: text left to fill
QxString* fromCString(const char* s);
QxString* fromPString(const uint8_t* p);
QxString* fromInt(int32_t v);

// The longest text a record holds: its buffer (text and two more bytes)
// must fit a 32-bit size. A longer text is memory that cannot be had: the
// program ends with the out-of-memory message.
constexpr int32_t kMaxLength = INT32_MAX - 2;
// make for a length reckoned in a wider type (a buffer's size_t).
QxString* makeSized(const void* bytes, uint64_t n);

inline int32_t length(const QxString* s) { return s ? s->length : 0; }
// Text bytes (zero-terminated view); "" for the null handle.
inline const char* text(const QxString* s) {
  return s ? reinterpret_cast<const char*>(s->buffer + 1) : "";
}
// Returns s with one more reference (the "same string" result).
inline QxString* retain(QxString* s) {
  if (s) __atomic_fetch_add(&s->refs, 1u, __ATOMIC_RELAXED);
  return s;
}

// 0-based byte operations; results owned by the caller.
QxString* left(QxString* s, int32_t n);
QxString* right(QxString* s, int32_t n);
QxString* tail(QxString* s, int32_t k);
QxString* mid(QxString* s, int32_t k, int32_t n);
QxString* concat(QxString* a, QxString* b);
QxString* appendByte(QxString* s, uint8_t b);

// Writable byte k of *s (0 <= k < length). Copies the record first when it
// has other holders; *s then owns the copy and the old record loses one count.
uint8_t* writableByte(QxString** s, int32_t k);

// Keyword comparison through the fixed case-folding table.
extern const std::array<uint8_t, 256> kFoldTable;
int keywordCompareC(const QxString* s, const char* z);  // <0, 0, >0 over the zero-terminated views
bool keywordEqualsC(const QxString* s, const char* z);
int keywordCompare(const QxString* a, const QxString* b);  // full lengths; a proper prefix is smaller
bool keywordEquals(const QxString* a, const QxString* b);
int exactCompareC(const QxString* s, const char* z);  // unsigned bytes, zero-terminated views

// Integer value of a text: optional leading '-', then every digit anywhere.
int32_t intValue(const QxString* s);

}  // namespace qx::strings
