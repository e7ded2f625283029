// String text to UTF-8 through the configured code page; a byte that is no
// character of it becomes U+FFFD.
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

}  // namespace

std::string toNative(const QxString* s) {
  static SystemCodec system;
  std::string out;
  const auto* p = reinterpret_cast<const uint8_t*>(qx::str::text(s));
  int32_t n = qx::str::length(s);
  qx::cp::Codec& codec = system.get();
  for (int32_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i++]);
      continue;
    }
    int len = i + 1 < n && codec.isIncomplete(p[i]) ? 2 : 1;
    int32_t c = codec.decode(p + i, len);
    appendUtf8(out, c < 0 ? 0xFFFD : static_cast<uint32_t>(c));
    i += len;
  }
  return out;
}

}  // namespace qx::ui
