// The runtime's ANSI code page, read once from QX_CODEPAGE (default 1252).
#include "core/ansi_code_page.h"

#include <cstdlib>

namespace qx::cp {

uint32_t ansiCodePage() {
  static const uint32_t page = [] {
    const char* v = std::getenv("QX_CODEPAGE");
    long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 ? static_cast<uint32_t>(n) : 1252u;
  }();
  return page;
}

}  // namespace qx::cp
