// The TextEncoding and TextConverter objects and their entry points.
#include <gtest/gtest.h>

#include <string>

#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

extern "C" {
// Runtime entry points called directly. Every call in these tests passes 0 as the selector
// argument.
QxObject* getTextEncoding(int32_t base, int32_t variant, int32_t format);
QxObject* getInternetTextEncoding(QxString* name);
QxObject* getFontTextEncoding(QxString* name);
QxObject* getTextConverter(QxObject* source, QxObject* destination);
QxString* textConverterConvert(QxObject* converter, QxString* text);
QxObject* guessJapaneseEncoding(QxString* text);
int32_t textEncodingBaseGetter(QxObject* e, int32_t selector);
int32_t textEncodingVariantGetter(QxObject* e, int32_t selector);
int32_t textEncodingFormatGetter(QxObject* e, int32_t selector);
QxString* textEncodingInternetName(QxObject* e, int32_t selector);
}

namespace {

class TextEncodingObjects : public ::testing::Test {
 protected:
  // Builds the runtime classes before each test, so the TextEncoding class exists for the class
  // check and for getTextEncoding.
  void SetUp() override { qx::runtime_classes::buildAll(); }
};

// Makes source and destination encodings with variant 0, a converter and a string of exact length,
// converts the string, and releases everything it created. The result is copied by length, so
// embedded NULs such as those in "A\0b\0" survive.
std::string convert(int32_t srcBase, int32_t dstBase, int32_t dstFormat, const std::string& in) {
  QxObject* src = getTextEncoding(srcBase, 0, 0);
  QxObject* dst = getTextEncoding(dstBase, 0, dstFormat);
  QxObject* c = getTextConverter(src, dst);
  EXPECT_NE(c, nullptr);
  QxString* s = qx::strings::make(in.data(), (int32_t)in.size());
  QxString* r = c ? textConverterConvert(c, s) : nullptr;
  std::string out(qx::strings::text(r), qx::strings::length(r));
  RuntimeUnlockString(r);
  RuntimeUnlockString(s);
  RuntimeUnlockObject(c);
  RuntimeUnlockObject(src);
  RuntimeUnlockObject(dst);
  return out;
}

// Wraps guessJapaneseEncoding. The encoding it returns must have variant 0 and format 0, and only
// its base is passed back.
int32_t guess(const std::string& text) {
  QxString* s = qx::strings::make(text.data(), (int32_t)text.size());
  QxObject* e = guessJapaneseEncoding(s);
  int32_t base = textEncodingBaseGetter(e, 0);
  EXPECT_EQ(textEncodingVariantGetter(e, 0), 0);
  EXPECT_EQ(textEncodingFormatGetter(e, 0), 0);
  RuntimeUnlockObject(e);
  RuntimeUnlockString(s);
  return base;
}

// The object returns the base, variant and format it was made with. It has no internet name. A
// lookup by a nil name or nil font gives nil.
TEST_F(TextEncodingObjects, EncodingHoldsItsNumbers) {
  QxObject* e = getTextEncoding(0x100, 3, 2);
  EXPECT_EQ(e->cls, qx::runtime_classes::get(qx::runtime_classes::Id::TextEncoding));
  EXPECT_EQ(textEncodingBaseGetter(e, 0), 0x100);
  EXPECT_EQ(textEncodingVariantGetter(e, 0), 3);
  EXPECT_EQ(textEncodingFormatGetter(e, 0), 2);
  EXPECT_EQ(textEncodingInternetName(e, 0), nullptr);
  RuntimeUnlockObject(e);
  EXPECT_EQ(getInternetTextEncoding(nullptr), nullptr);
  EXPECT_EQ(getFontTextEncoding(nullptr), nullptr);
}

// No converter exists to the unknown base 0x777 or from a nil source. A converter between equal
// encodings returns the same string object with one more count, which is unlocked once, and turns
// nil into nil.
TEST_F(TextEncodingObjects, ConvertersBetweenEncodings) {
  QxObject* latin = getTextEncoding(0x500, 0, 0);
  QxObject* unknown = getTextEncoding(0x777, 0, 0);
  EXPECT_EQ(getTextConverter(latin, unknown), nullptr);
  EXPECT_EQ(getTextConverter(nullptr, latin), nullptr);
  QxObject* same = getTextConverter(latin, latin);
  QxString* s = qx::strings::fromCString("abc");
  QxString* r = textConverterConvert(same, s);
  EXPECT_EQ(r, s) << "the same encoding converts nothing";
  RuntimeUnlockString(r);
  EXPECT_EQ(textConverterConvert(same, nullptr), nullptr);
  RuntimeUnlockString(s);
  RuntimeUnlockObject(same);
  RuntimeUnlockObject(latin);
  RuntimeUnlockObject(unknown);

  // These bytes match the sjisToEuc, sjisToJis and jisToSjis cases in the Japanese converter
  // tests, so the object path must produce the same output as the byte-level converters.
  EXPECT_EQ(convert(0xA01, 0x920, 0, "\x82\xa0"), "\xa4\xa2");
  EXPECT_EQ(convert(0xA01, 0x820, 0, "\x82\xa0"), "\x1b$B\x24\x22\x1b(J");
  EXPECT_EQ(convert(0x820, 0xA01, 0, "\x1b$B\x30\x21\x1b(B"), "\x88\x9f");
  EXPECT_EQ(convert(0x500, 0x100, 0, "Ab"), std::string("A\0b\0", 4));
  EXPECT_EQ(convert(0x500, 0x920, 0, "\xa3"), "\xa1\xf2");
}

// Each input here also appears in the guessBase cases and must give the same base through the
// object path.
TEST_F(TextEncodingObjects, GuessJapaneseEncoding) {
  EXPECT_EQ(guess("plain"), 0x600);
  EXPECT_EQ(guess("\x1b$B\x24\x22\x1b(B"), 0x820);
  EXPECT_EQ(guess("x\x82\xa0"), 0xA01);
  EXPECT_EQ(guess("\xa4\xa2\xa4\xf3"), 0x920);
}

}  // namespace
