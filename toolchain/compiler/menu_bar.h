// The menu-bar stream of the image (project item kind 2), from the
// program's MenuBar declaration.
#pragma once
#include <cstdint>
#include <vector>

#include "compiler/ast.h"

namespace qx::lang {

std::vector<uint8_t> encodeMenuBar(const Program& prog);

}  // namespace qx::lang
