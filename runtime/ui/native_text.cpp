// String text to UTF-8 through the configured code page and back; a byte
// that is no character of it becomes U+FFFD, a character that it lacks '?'.
#include "ui/native_text.h"

#include "core/code_page.h"

namespace qx::ui {
namespace {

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

struct SystemCodec {
  qx::cp::Codec codec;
  int32_t page = -1;
  uint32_t generation = 0;
  qx::cp::Codec& get() {
    if (page != qx::cp::systemCodePage() || generation != qx::cp::generation()) {
      codec.close();
      page = qx::cp::systemCodePage();
      generation = qx::cp::generation();
      codec.open(page);
    }
    return codec;
  }
};

SystemCodec& systemCodec() {
  static SystemCodec system;
  return system;
}

// The next code point of UTF-8 text at i (advanced); malformed bytes
// count as one character each, U+FFFD.
uint32_t nextUtf8(const uint8_t* p, int32_t n, int32_t& i) {
  uint8_t b = p[i++];
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0 || i + more > n) return 0xFFFD;
  uint32_t c = b & (0x3F >> more);
  for (int k = 0; k < more; k++) {
    if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (p[i++] & 0x3F);
  }
  return c;
}

// The byte length of the String character at i.
int32_t charLength(const uint8_t* p, int32_t n, int32_t i) {
  return p[i] >= 0x80 && i + 1 < n && systemCodec().get().isIncomplete(p[i]) ? 2 : 1;
}

}  // namespace

QxString* fromNative(const char* text, int32_t length) {
  std::string out;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  qx::cp::Codec& codec = systemCodec().get();
  for (int32_t i = 0; i < length;) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i++]);
      continue;
    }
    uint8_t bytes[4];
    int k = codec.encode(nextUtf8(p, length, i), bytes);
    if (k == 0) out += '?';
    else out.append(reinterpret_cast<char*>(bytes), static_cast<size_t>(k));
  }
  return qx::str::make(out.data(), static_cast<int32_t>(out.size()));
}

QxString* fromNative(const std::string& text) { return fromNative(text.data(), static_cast<int32_t>(text.size())); }

int32_t charsBefore(const QxString* s, int32_t bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(qx::str::text(s));
  int32_t n = qx::str::length(s), chars = 0;
  for (int32_t i = 0; i < n && i < bytes; i += charLength(p, n, i)) chars++;
  return chars;
}

int32_t bytesOfChars(const QxString* s, int32_t chars) {
  const auto* p = reinterpret_cast<const uint8_t*>(qx::str::text(s));
  int32_t n = qx::str::length(s), i = 0;
  for (; i < n && chars > 0; chars--) i += charLength(p, n, i);
  return i;
}

std::string toNative(const QxString* s) {
  std::string out;
  const auto* p = reinterpret_cast<const uint8_t*>(qx::str::text(s));
  int32_t n = qx::str::length(s);
  qx::cp::Codec& codec = systemCodec().get();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i++]);
      continue;
    }
    int len = charLength(p, n, i);
    int32_t c = codec.decode(p + i, len);
    appendUtf8(out, c < 0 ? 0xFFFD : static_cast<uint32_t>(c));
    i += len;
  }
  return out;
}

}  // namespace qx::ui
