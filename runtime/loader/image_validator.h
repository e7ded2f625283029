// Checking an application image before anything of it is patched: every
// fixup, import chain and relocation must stay inside its block, import
// chains must end, call sites must be calls, no byte of code may be patched
// twice, and the entry function and project table must land in their blocks.
#pragma once
#include <cstddef>

#include "loader/image_format.h"

namespace qx::image {

// True when the image can be linked at `bases`; otherwise `problem` (of
// `size` bytes) receives a sentence saying what is wrong.
bool validate(const Blocks& b, const Bases& bases, char* problem, size_t size);

// Checks a resource table's count and offsets against its length.
bool validateResourceTable(const uint8_t* table, uint32_t length, char* problem, size_t size);

}  // namespace qx::image
