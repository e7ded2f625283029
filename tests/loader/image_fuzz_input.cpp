// Validating and linking arbitrary bytes as an image, with an oracle: once
// the validator accepts, the patcher must leave the entry function pointer
// in the code block and the project table pointer in the data block.
#include "image_fuzz_input.h"

#include <cstdlib>
#include <cstring>

#include "loader/image_patcher.h"
#include "loader/image_validator.h"

namespace qx::fuzz {

namespace {

using namespace qx::image;

// Copies the next length-prefixed block into a fresh heap buffer of exactly
// its length, so that the sanitizer sees any read past its end.
uint8_t* takeBlock(const uint8_t*& p, size_t& left, uint32_t* length) {
  uint32_t n = 0;
  if (left >= 4) {
    n = readU32(p);
    p += 4;
    left -= 4;
  } else {
    left = 0;
  }
  if (n > left) n = uint32_t(left);
  uint8_t* block = static_cast<uint8_t*>(std::malloc(n ? n : 1));
  if (n) std::memcpy(block, p, n);
  p += n;
  left -= n;
  *length = n;
  return block;
}

uint32_t importCount(const Blocks& b) {
  FixupReader reader(b.fixups, b.fixupLength);
  FixupEntry e;
  uint32_t n = 0;
  while (reader.next(&e)) n += e.type == kImport;
  return n;
}

void link(Blocks& b, uint8_t* code, uint8_t* data, const Bases& bases) {
  uint32_t n = importCount(b);
  ImportTarget* targets = static_cast<ImportTarget*>(std::malloc(sizeof(ImportTarget) * (n + 1)));
  for (uint32_t k = 0; k < n; k++) targets[k] = {0x0BADF00Du + k, (k & 1) == 0};
  applyFixups(code, b, bases, targets);
  applyRelocations(data, b, bases);
  std::free(targets);
  if (readU32(data) - bases.code >= b.codeLength) __builtin_trap();
  if (readU32(data + 4) - bases.data >= b.dataLength) __builtin_trap();
}

}  // namespace

bool runImageInput(const uint8_t* bytes, size_t n) {
  const uint8_t* p = bytes;
  size_t left = n;
  uint8_t* block[4];
  uint32_t length[4];
  for (int k = 0; k < 4; k++) block[k] = takeBlock(p, left, &length[k]);
  Blocks b{block[0], length[0], block[1], length[1], block[2], length[2], block[3], length[3]};
  // Bases from the input's tail when there is one, so wrap-around is explored.
  Bases bases{0x08100000u, 0x09200000u};
  if (left >= 8) bases = {readU32(p), readU32(p + 4)};
  char problem[320];
  bool ok = validate(b, bases, problem, sizeof problem);
  if (ok) link(b, block[0], block[2], bases);
  for (uint8_t* q : block) std::free(q);
  return ok;
}

}  // namespace qx::fuzz
