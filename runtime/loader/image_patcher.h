// Writing a validated image into place: data references in code, import
// chains and data relocations. Addresses are the 32-bit load addresses of
// the blocks; `code` and `data` are where their bytes are written.
#pragma once
#include "loader/image_format.h"

namespace qx::image {

// What to write into the call sites of one import entry: `address` is the
// call target; `patch` false leaves the sites alone (a deferred import).
struct ImportTarget {
  uint32_t address;
  bool patch;
};

// Makes every call site of the chain starting at `head` call `target`. The
// chain must have been validated (it ends); links outside the code block
// (`codeLength` bytes) stop the walk.
void patchImportChain(uint8_t* code, uint32_t codeLength, uint32_t codeBase, uint32_t head, uint32_t target);
// Applies the code fixup block: data references get the data block's
// address added, import entry k (in block order) is patched with targets[k].
void applyFixups(uint8_t* code, const Blocks& b, const Bases& bases, const ImportTarget* targets);
// Applies the data relocation block to `data` (b.dataLength bytes).
void applyRelocations(uint8_t* data, const Blocks& b, const Bases& bases);

}  // namespace qx::image
