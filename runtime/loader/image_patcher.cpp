// The image patcher: applies the code fixup block and the data relocation
// block of an image that has passed validation. It still refuses to write
// outside a block, so a bug elsewhere cannot turn into a stray write.
#include "loader/image_patcher.h"

namespace qx::image {

namespace {

void addToWord(uint8_t* p, uint32_t v) { writeU32(p, readU32(p) + v); }

// Relocates `words` successive words of data at `cursor` by `base`.
void relocateRun(uint8_t* data, uint32_t cursor, uint32_t words, uint32_t base) {
  for (uint32_t k = 0; k < words; k++) addToWord(data + cursor + 4 * k, base);
}

}  // namespace

void patchImportChain(uint8_t* code, uint32_t codeLength, uint32_t codeBase, uint32_t head, uint32_t target) {
  for (uint32_t h = head; h != 0 && codeLength >= 4 && h <= codeLength - 4;) {
    uint32_t next = readU32(code + h);
    writeU32(code + h, target - (codeBase + h + 4));
    h = next;
  }
}

void applyFixups(uint8_t* code, const Blocks& b, const Bases& bases, const ImportTarget* targets) {
  FixupReader reader(b.fixups, b.fixupLength);
  FixupEntry e;
  uint32_t import = 0;
  while (reader.next(&e)) {
    if (e.type == kDataReference) {
      if (b.codeLength >= 4 && e.offset <= b.codeLength - 4) addToWord(code + e.offset, bases.data);
      continue;
    }
    const ImportTarget& t = targets[import++];
    if (t.patch) patchImportChain(code, b.codeLength, bases.code, e.offset, t.address);
  }
}

void applyRelocations(uint8_t* data, const Blocks& b, const Bases& bases) {
  RelocationReader reader(b.relocations, b.relocationLength, b.dataLength);
  RelocationRun run;
  while (reader.next(&run))
    relocateRun(data, run.cursor, run.words, run.kind == PointerKind::Data ? bases.data : bases.code);
}

}  // namespace qx::image
