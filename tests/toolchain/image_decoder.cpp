// Test-side reader of application images.
#include "image_decoder.h"

#include <gtest/gtest.h>

#include <set>

namespace qxtest {

// Reads a little-endian u32 without a bounds check, so the caller must make sure bytes at..at+3
// exist; for example bytes 05 00 00 00 give 5. The top byte is widened to uint32_t before the
// shift by 24 so that it cannot reach the sign bit of an int.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Writes v little-endian into four bytes that must already exist, so u32At at the same offset
// gives v back.
static void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Each import site holds the code offset of the next site and a 0 ends the chain. With head 1,
// code[1..4] = 11, code[11..14] = 23 and code[23..26] = 0, the sites are {1, 11, 23}. The set of
// visited offsets stops a loop, and the size check stops a link past the code. Each stops the walk
// with the sites found so far. The byte before each site must be the call opcode, and h is never 0
// inside the loop, so h - 1 is always in range.
static std::vector<uint32_t> followChain(const std::vector<uint8_t>& code, uint32_t head) {
  std::vector<uint32_t> sites;
  std::set<uint32_t> seen;
  for (uint32_t h = head; h != 0; h = u32At(code, h)) {
    if (h + 4 > code.size() || !seen.insert(h).second) {
      ADD_FAILURE() << "import chain leaves the code or loops at " << h;
      break;
    }
    EXPECT_EQ(code[h - 1], qx::image::kCallOpcode) << "import site at " << h << " is not a call";
    sites.push_back(h);
  }
  return sites;
}

// Records are a type byte and then either a u32 code offset (data reference) or a u32 chain head,
// a one-byte name length and the name (import). A truncated record fails the test and ends
// decoding. An unknown type byte fails it but decoding goes on at the next byte. The chains are
// read from the unpatched code, so they are followed here, before loadImage overwrites the links.
DecodedFixups decodeFixups(const qx::image::Image& image) {
  DecodedFixups out;
  const auto& f = image.fixups;
  size_t i = 0;
  while (i < f.size()) {
    uint8_t type = f[i++];
    if (type == qx::image::kDataReference) {
      EXPECT_LE(i + 4, f.size()) << "truncated data fixup";
      if (i + 4 > f.size()) break;
      out.dataFixups.push_back(u32At(f, i));
      i += 4;
    } else if (type == qx::image::kImport) {
      EXPECT_LE(i + 5, f.size()) << "truncated import";
      if (i + 5 > f.size()) break;
      DecodedImport imp;
      imp.head = u32At(f, i);
      size_t n = f[i + 4];
      i += 5;
      EXPECT_LE(i + n, f.size()) << "truncated import name";
      if (i + n > f.size()) break;
      imp.name.assign(f.begin() + static_cast<long>(i), f.begin() + static_cast<long>(i + n));
      i += n;
      imp.sites = followChain(image.code, imp.head);
      out.imports.push_back(imp);
    } else {
      ADD_FAILURE() << "the linker wrote an unknown fixup byte " << int(type);
    }
  }
  return out;
}

// Pairs bytes little-endian into words; a trailing odd byte is dropped.
std::vector<uint16_t> relocationWords(const qx::image::Image& image) {
  std::vector<uint16_t> words;
  for (size_t i = 0; i + 1 < image.relocations.size(); i += 2)
    words.push_back(static_cast<uint16_t>(image.relocations[i] | (image.relocations[i + 1] << 8)));
  return words;
}

// The cursor walks data offsets. An advance word moves it by its byte field plus one. A run word
// covers its word-count field plus one consecutive u32s, marks each 'C' (code run or other code
// run) or 'D', and leaves the cursor just past them. A word that is neither an advance nor a known
// run is ignored. The cursor is 64-bit so that large advances cannot wrap before the bounds check.
std::map<uint32_t, char> decodeRelocations(const qx::image::Image& image) {
  std::map<uint32_t, char> out;
  uint64_t cursor = 0;
  using namespace qx::image;
  for (uint16_t w : relocationWords(image)) {
    uint16_t run = w & kRunMask;
    if ((w & kAdvanceMask) == kAdvance) {
      cursor += (w & kAdvanceBytes) + 1;
    } else if (run == kCodeRun || run == kDataRun || run == kOtherCodeRun) {
      char kind = run == kDataRun ? 'D' : 'C';
      for (int k = 0; k <= (w & kRunWords); k++, cursor += 4) {
        EXPECT_LE(cursor + 4, image.data.size()) << "relocation cursor leaves the data block";
        // A second run over the same offset fails the test, because the map keeps only one base
        // per word.
        EXPECT_TRUE(out.emplace(static_cast<uint32_t>(cursor), kind).second) << "word relocated twice";
      }
    }
  }
  return out;
}

// The blocks must appear in the order of the list below. On an overrun the test fails and the
// partly filled image comes back with *end untouched. On success *end is the offset just past the
// relocation block.
qx::image::Image readAttachedImage(const std::vector<uint8_t>& exe, uint32_t offset, uint32_t* end) {
  qx::image::Image image;
  size_t at = offset;
  for (auto* block : {&image.code, &image.fixups, &image.data, &image.relocations}) {
    if (at + 4 > exe.size()) {
      ADD_FAILURE() << "block length past the end of the executable";
      return image;
    }
    uint32_t n = u32At(exe, at);
    at += 4;
    if (at + n > exe.size()) {
      ADD_FAILURE() << "block past the end of the executable";
      return image;
    }
    block->assign(exe.begin() + static_cast<long>(at), exe.begin() + static_cast<long>(at + n));
    at += n;
  }
  if (end) *end = static_cast<uint32_t>(at);
  return image;
}

// Data fixups add dataBase to the u32 in code. Each import site gets the call displacement target
// - (codeBase + site + 4), because the site is the operand after the E8 byte and the call counts
// from the following instruction. For example, a site at 7 with codeBase 0x10000000 calls 0x7000
// as 0x7000 - 0x1000000B mod 2^32. Data relocations add codeBase for 'C' and dataBase for 'D'.
LoadedImage loadImage(const qx::image::Image& image, uint32_t codeBase, uint32_t dataBase,
                      const std::map<std::string, uint32_t>& imports) {
  LoadedImage out{image.code, image.data};
  DecodedFixups fixups = decodeFixups(image);
  for (uint32_t at : fixups.dataFixups) put32(out.code, at, u32At(out.code, at) + dataBase);
  for (const auto& imp : fixups.imports) {
    auto it = imports.find(imp.name);
    EXPECT_NE(it, imports.end()) << "unexpected import " << imp.name;
    // An unknown import fails the test and leaves its sites holding the raw chain links.
    if (it == imports.end()) continue;
    for (uint32_t site : imp.sites) put32(out.code, site, it->second - (codeBase + site + 4));
  }
  for (auto [at, kind] : decodeRelocations(image))
    put32(out.data, at, u32At(out.data, at) + (kind == 'C' ? codeBase : dataBase));
  return out;
}

}  // namespace qxtest
