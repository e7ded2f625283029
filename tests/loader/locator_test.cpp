// The locator: what its 8 bytes select.
#include <gtest/gtest.h>

#include "loader/image_locator.h"
#include "loader/locator_section.h"

namespace {

TEST(Locator, BytesSelectDevelopmentModeOrTheImageOffsets) {
  struct Case {
    uint8_t bytes[8];
    bool attached;
    uint32_t image, resources;
  } cases[] = {
      {{'P', 'I', 'C', 'K', 'L', 'E', 0, 0}, false, 0, 0},
      {{'P', 'I', 'C', 'K', 0x00, 0x10, 0, 0}, false, 0, 0},  // "PICK" wins over a valid rest
      {{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0, 0},     // offset 0: development mode
      {{0x00, 0x12, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, true, 0x00091200, 0xFFFFFFFF},
      {{0x10, 0, 0, 0, 0x20, 0, 0, 0}, true, 0x10, 0x20},
      {{'P', 'I', 'C', 'k', 0, 0, 0, 0}, true, 0x6B434950, 0},  // only exact "PICK" is the template
  };
  for (const Case& c : cases) {
    qx::locator::Location l = qx::locator::decode(c.bytes);
    EXPECT_EQ(l.attached, c.attached);
    if (!c.attached) continue;
    EXPECT_EQ(l.imageOffset, c.image);
    EXPECT_EQ(l.resourceTableOffset, c.resources);
  }
}

TEST(Locator, BuiltProgramsHoldTheTemplate) {
  EXPECT_FALSE(qx::locator::read().attached);
}

}  // namespace
