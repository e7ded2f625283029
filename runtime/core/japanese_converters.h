// The runtime's own byte-level converters among the three Japanese
// encodings (Shift_JIS, EUC-JP, ISO-2022-JP) and the guess of which one a
// text uses. Bytes that do not form valid characters are copied unchanged.
#pragma once
#include <cstdint>
#include <string>

namespace qx::japanese {

std::string eucToSjis(const uint8_t* p, int32_t n);
std::string jisToSjis(const uint8_t* p, int32_t n);
std::string sjisToEuc(const uint8_t* p, int32_t n);
std::string sjisToJis(const uint8_t* p, int32_t n);

// Encoding base of the text: 0x820 ISO-2022-JP, 0x920 EUC-JP, 0xA01
// Shift_JIS, 0x600 plain ASCII.
int32_t guessBase(const uint8_t* p, int32_t n);

}  // namespace qx::japanese
