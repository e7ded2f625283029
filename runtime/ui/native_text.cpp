// Text across the native user interface: UTF-8 through the configured code
// page (the conversions are the core's), and character positions.
#include "ui/native_text.h"

#include "core/utf8_text.h"

namespace qx::ui {

QxString* fromNative(const char* text, int32_t length) {
  return qx::code_page::fromUtf8(text, length > 0 ? static_cast<size_t>(length) : 0);
}

QxString* fromNative(const std::string& text) { return qx::code_page::fromUtf8(text.data(), text.size()); }

int32_t charsBefore(const QxString* s, int32_t bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(qx::strings::text(s));
  int32_t n = qx::strings::length(s), chars = 0;
  for (int32_t i = 0; i < n && i < bytes; i += qx::code_page::charLength(p, n, i)) chars++;
  return chars;
}

int32_t bytesOfChars(const QxString* s, int32_t chars) {
  const auto* p = reinterpret_cast<const uint8_t*>(qx::strings::text(s));
  int32_t n = qx::strings::length(s), i = 0;
  for (; i < n && chars > 0; chars--) i += qx::code_page::charLength(p, n, i);
  return i;
}

std::string toNative(const QxString* s) { return qx::code_page::toUtf8(s); }

}  // namespace qx::ui
