// Conversions between String text and UTF-8 through the configured code
// page's converter, reopened whenever the code page changes.
#include "core/utf8_text.h"

#include "core/code_page.h"

namespace qx::code_page {
namespace {

// The value is not range-checked. For example, 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One UTF-8 character at p (n bytes left): its code point and length, or
// -1 with length 1 for a byte that starts no valid character.
int32_t nextUtf8(const uint8_t* p, size_t n, int* len) {
  *len = 1;
  uint8_t b = p[0];
  // The lead byte gives the number of continuation bytes. A stray continuation byte (0x80 to 0xBF)
  // or a byte of 0xF8 and above gives -1.
  int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (more == 0) return b;
  // A sequence cut off by the end of the input is invalid, so the caller moves on by one byte.
  if (more < 0 || size_t(more) > n - 1) return -1;
  // The lead byte's payload mask is 0x1F for one continuation byte, 0x0F for two and 0x07 for
  // three.
  uint32_t c = b & (0x3F >> more);
  for (int k = 1; k <= more; k++) {
    if ((p[k] & 0xC0) != 0x80) return -1;
    c = c << 6 | (p[k] & 0x3F);
  }
  static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms are rejected, for example C0 80 decoding to 0, along with values above 0x10FFFF
  // and surrogates.
  if (c < kSmallest[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return -1;
  *len = more + 1;
  return int32_t(c);
}

// One codec is kept and reopened whenever the system code page or generation() differs from what
// it was opened with.
struct SystemCodec {
  Codec codec;
  int32_t page = -1;
  uint32_t stamp = 0;
  Codec& get() {
    if (page != systemCodePage() || stamp != generation()) {
      codec.close();
      page = systemCodePage();
      stamp = generation();
      codec.open(page);
    }
    return codec;
  }
};

// A single static instance is shared by every caller in the process.
Codec& systemCodec() {
  static SystemCodec system;
  return system.get();
}

}  // namespace

int32_t charLength(const uint8_t* p, int32_t n, int32_t i) {
  // A character takes two bytes only when a high lead byte is one the codec calls incomplete and a
  // next byte exists. A lead byte in the last position counts as one byte.
  return p[i] >= 0x80 && i + 1 < n && systemCodec().isIncomplete(p[i]) ? 2 : 1;
}

std::string toUtf8(const QxString* s) {
  std::string out;
  const auto* p = reinterpret_cast<const uint8_t*>(qx::strings::text(s));
  int32_t n = qx::strings::length(s);
  Codec& codec = systemCodec();
  for (int32_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i++]);
      continue;
    }
    int len = charLength(p, n, i);
    int32_t c = codec.decode(p + i, len);
    // A character the codec cannot decode becomes U+FFFD.
    appendUtf8(out, c < 0 ? 0xFFFD : static_cast<uint32_t>(c));
    i += len;
  }
  return out;
}

QxString* fromUtf8(const char* text, size_t length) {
  std::string bytes;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  Codec& codec = systemCodec();
  for (size_t i = 0; i < length;) {
    int len;
    int32_t c = nextUtf8(p + i, length - i, &len);
    i += size_t(len);
    uint8_t out[4];
    // ASCII is copied as is. Invalid UTF-8 (-1) and characters the page cannot encode (encode
    // returning 0) each become '?'.
    int k = c < 0x80 && c >= 0 ? (out[0] = uint8_t(c), 1) : c < 0 ? 0 : codec.encode(uint32_t(c), out);
    if (k == 0) bytes += '?';
    else bytes.append(reinterpret_cast<const char*>(out), size_t(k));
  }
  // An empty result, including one from empty input, is returned as nil.
  return bytes.empty() ? nullptr : qx::strings::makeSized(bytes.data(), bytes.size());
}

}  // namespace qx::code_page
