// Character classification tables of the system code page: lead bytes, the
// double-byte flag, upper- and lower-case mappings, white space and the
// character types the text functions read. They take the place of the
// system's lead-byte test, its single-byte case conversion and its
// character-type query: each table entry is the answer that those services
// give, worked out by decoding the byte (or byte pair) with iconv, asking the
// Unicode properties of the character, and encoding the result back into the
// code page (a result the code page cannot hold in the same number of bytes
// leaves the character unchanged, as the system conversion does).
#pragma once
#include <cstdint>

namespace qx::char_classes {

// Character type bits, as the system's first character-type class has them.
enum : uint16_t {
  kUpper = 0x1,
  kLower = 0x2,
  kDigit = 0x4,
  kSpace = 0x8,
  kPunct = 0x10,
  kCntrl = 0x20,
  kBlank = 0x40,
  kAlpha = 0x100,
};

struct Tables {
  int32_t codePage;
  bool doubleByte;       // some byte value is a lead byte
  bool lead[256];        // lead bytes of the code page
  uint8_t upper[256];    // single-byte upper case
  uint8_t lower[256];    // single-byte lower case
  bool white[256];       // space or blank type
  uint16_t type[256];    // character type of each single byte
  // Double-byte code pages only, indexed by lead << 8 | trail: the upper-
  // and lower-case pair (0 when unchanged) and the character type.
  uint16_t* pairUpper;
  uint16_t* pairLower;
  uint16_t* pairType;
};

// The tables of the current system code page, built on first use (and again
// after the code page changes).
const Tables& tables();

inline bool isDoubleByte() { return tables().doubleByte; }

// Bytes of the character that starts at p (2 for a lead byte with a byte
// after it before end, else 1).
inline int charBytes(const Tables& t, const uint8_t* p, const uint8_t* end) {
  return (t.lead[*p] && p + 1 < end) ? 2 : 1;
}

// Character type of the character of n bytes (1 or 2) at p.
uint16_t charType(const Tables& t, const uint8_t* p, int n);

// Case conversion of a whole buffer in place, character by character.
void upperInPlace(uint8_t* p, int32_t n);
void lowerInPlace(uint8_t* p, int32_t n);

}  // namespace qx::char_classes
