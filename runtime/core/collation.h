// Locale order of texts in the system code page, standing in for the
// system's locale comparison (user default locale): letters compare by their
// base letter first, then by accents, then by case (lower case first);
// hyphens, apostrophes and control characters count only when everything
// else is equal (word sort); punctuation sorts before digits, digits before
// letters. Texts that are still equal compare by their bytes, so only equal
// texts give 0 (with ignoreCase: texts equal after upper-casing).
#pragma once
#include <cstdint>

namespace qx::collation {

// -1, 0 or 1.
int compare(const uint8_t* a, int32_t an, const uint8_t* b, int32_t bn, bool ignoreCase);

}  // namespace qx::collation
