// The runtime's ANSI code page: the single-byte or double-byte code page in
// which String bytes are read as text. Windows-1252 unless the environment
// variable QX_CODEPAGE names another (e.g. 932).
#pragma once
#include <cstdint>

namespace qx::cp {

uint32_t ansiCodePage();

}  // namespace qx::cp
