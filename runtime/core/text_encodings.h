// Text encodings: the mapping of encoding numbers (base, variant, format) to
// code pages, the test whether a pair of code pages can be converted, and
// the conversion of a text between two code pages (the Japanese family by
// the runtime's own converters, everything else through UTF-16 with iconv).
#pragma once
#include <cstdint>

#include "core/strings.h"

namespace qx::encodings {

// The runtime's own numbers for the Japanese encodings without a Windows
// code page.
constexpr int32_t kEucJp = 900000;
constexpr int32_t kIso2022Jp = 900001;
constexpr int32_t kShiftJis = 932;
constexpr int32_t kUtf16 = 1200;
constexpr int32_t kNoCodePage = -1;

int32_t codePageOf(int32_t base, int32_t format);
bool isValidCodePage(int32_t cp);
bool isJapanese(int32_t cp);
// Whether a converter between the two code pages can be made.
bool canConvert(int32_t src, int32_t dst);

// The text converted from src to dst (result owned by the caller; the same
// record when nothing changes, nil when nothing comes out).
QxString* convert(QxString* text, int32_t src, int32_t dst);

}  // namespace qx::encodings
