// The stream reader: compact integers, counted strings, words, and
// what a read past the end does (fails, keeps the field and the position).
#include "core/stream_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ImageStream, CompactIntegers) {
  struct Case {
    Bytes bytes;
    int32_t value;
  } cases[] = {
      {{0x03}, 3},
      {{0x8D, 0x02}, 141},
      {{0x82, 0x02}, 130},
      {{0x40}, 0},                                   // -0
      {{0xC1, 0x01}, -65},                           // magnitude 1 + (1 << 6)
      {{0xBF, 0xFF, 0xFF, 0xFF, 0x0F}, 0x7FFFFFFF},  // every magnitude bit below 31
      {{0xC0, 0x80, 0x80, 0x80, 0x10}, int32_t(0x80000000u)},  // -0x80000000 taken as it stands
      {{0x80, 0x80, 0x80, 0x80, 0x10}, int32_t(0x80000000u)},
      {{0xC5, 0x80, 0x00}, -5},  // a zero continuation byte
  };
  for (const Case& c : cases) {
    qx::StreamReader r(c.bytes.data(), uint32_t(c.bytes.size()));
    int32_t v = 12345;
    ASSERT_TRUE(r.readCompact(&v));
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(r.remaining(), 0u) << "all bytes consumed";
  }
}

TEST(ImageStream, CountedStrings) {
  Bytes bytes = {0x05, 's', 'a', 'v', 'e', 'r', 0x00, 0x41, 0x03, 'a'};
  qx::StreamReader r(bytes.data(), uint32_t(bytes.size()));
  QxString* s = nullptr;
  ASSERT_TRUE(r.readCountedString(&s));
  EXPECT_STREQ(qx::strings::text(s), "saver");
  EXPECT_EQ(qx::strings::length(s), 5);
  RuntimeUnlockString(s);
  // Lengths 0 and -1 are empty strings that consume only their integer.
  for (uint32_t at : {7u, 8u}) {
    s = reinterpret_cast<QxString*>(1);
    ASSERT_TRUE(r.readCountedString(&s));
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(r.position(), at);
  }
  // Length 3 with one byte left: fails, keeps the field and the position.
  QxString* keep = reinterpret_cast<QxString*>(7);
  EXPECT_FALSE(r.readCountedString(&keep));
  EXPECT_EQ(keep, reinterpret_cast<QxString*>(7));
  EXPECT_EQ(r.position(), 8u);
}

TEST(ImageStream, WordsAndShortReads) {
  Bytes bytes = {0x00, 0x00, 0x00, 0x0D, 0x01, 0x02, 0x03, 0x04, 0x99, 0x80};
  qx::StreamReader r(bytes.data(), uint32_t(bytes.size()));
  uint32_t w = 0;
  ASSERT_TRUE(r.readU32Big(&w));
  EXPECT_EQ(w, 13u);
  ASSERT_TRUE(r.readU32(&w));
  EXPECT_EQ(w, 0x04030201u);
  uint8_t b = 0;
  ASSERT_TRUE(r.readByte(&b));
  EXPECT_EQ(b, 0x99);
  // One byte left: a word cannot be read; a compact integer whose "more"
  // bit runs off the end fails too; the field and position stay.
  w = 77;
  EXPECT_FALSE(r.readU32(&w));
  EXPECT_EQ(w, 77u);
  int32_t v = 5;
  EXPECT_FALSE(r.readCompact(&v));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(r.position(), 9u);
  uint8_t raw[2];
  EXPECT_FALSE(r.readBytes(raw, 2));
  EXPECT_TRUE(r.readBytes(raw, 1));
  EXPECT_EQ(r.remaining(), 0u);
}

// A sixth byte would carry bits no 32-bit value holds: the integer is
// malformed, and the reader keeps its position.
TEST(ImageStream, CompactIntegerPastFiveBytes) {
  Bytes bytes = {0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
  qx::StreamReader r(bytes.data(), uint32_t(bytes.size()));
  int32_t v = 5;
  EXPECT_FALSE(r.readCompact(&v));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(r.position(), 0u);
}

}  // namespace
