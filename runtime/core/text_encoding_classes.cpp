// The TextEncoding and TextConverter classes and their entry points:
// encodings named by (base, variant, format), converters between the code
// pages they map to, and the guess of a Japanese text's encoding.
#include "core/class_descriptor.h"
#include "core/japanese_converters.h"
#include "core/runtime_classes.h"
#include "core/text_encodings.h"

using namespace qx;

namespace qx::te {
namespace {

// Fields after the object header's two unused words.
constexpr int32_t kBaseField = 24, kVariantField = 28, kFormatField = 32;
constexpr int32_t kSourceField = 24, kDestinationField = 28;

QxObject* newEncoding(int32_t base, int32_t variant, int32_t format) {
  QxObject* e = obj::create(rtc::get(rtc::Id::TextEncoding));
  obj::field<int32_t>(e, kBaseField) = base;
  obj::field<int32_t>(e, kVariantField) = variant;
  obj::field<int32_t>(e, kFormatField) = format;
  return e;
}

int32_t codePageOfEncoding(QxObject* e) {
  return codePageOf(obj::field<int32_t>(e, kBaseField), obj::field<int32_t>(e, kFormatField));
}

// A converter holds only two numbers: nothing to release.
void destroyConverter(QxObject*, QxClass*) {}

}  // namespace
}  // namespace qx::te

extern "C" {

int32_t textEncodingBaseGetter(QxObject* e, int32_t) { return obj::field<int32_t>(e, te::kBaseField); }
int32_t textEncodingVariantGetter(QxObject* e, int32_t) { return obj::field<int32_t>(e, te::kVariantField); }
int32_t textEncodingFormatGetter(QxObject* e, int32_t) { return obj::field<int32_t>(e, te::kFormatField); }
QxString* textEncodingInternetName(QxObject*, int32_t) { return nullptr; }

QxObject* getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  return te::newEncoding(base, variant, format);
}

QxObject* getInternetTextEncoding(QxString*) { return nullptr; }
QxObject* getFontTextEncoding(QxString*) { return nullptr; }

QxObject* getTextConverter(QxObject* source, QxObject* destination) {
  if (!source || !destination) return nullptr;
  int32_t src = te::codePageOfEncoding(source), dst = te::codePageOfEncoding(destination);
  if (!te::canConvert(src, dst)) return nullptr;
  QxObject* c = obj::create(rtc::get(rtc::Id::TextConverter));
  obj::field<int32_t>(c, te::kSourceField) = src;
  obj::field<int32_t>(c, te::kDestinationField) = dst;
  return c;
}

QxString* textConverterConvert(QxObject* converter, QxString* text) {
  return te::convert(text, obj::field<int32_t>(converter, te::kSourceField),
                     obj::field<int32_t>(converter, te::kDestinationField));
}

QxObject* guessJapaneseEncoding(QxString* text) {
  return te::newEncoding(jp::guessBase((const uint8_t*)str::text(text), str::length(text)), 0, 0);
}

}  // extern "C"

namespace qx::te {
namespace {

const QxPropertyRow kEncodingProperties[] = {
    {0, "base", "Integer", reinterpret_cast<void*>(textEncodingBaseGetter), nullptr, 0},
    {0, "variant", "Integer", reinterpret_cast<void*>(textEncodingVariantGetter), nullptr, 0},
    {0, "format", "Integer", reinterpret_cast<void*>(textEncodingFormatGetter), nullptr, 0},
    {0, "internetName", "String", reinterpret_cast<void*>(textEncodingInternetName), nullptr, 0},
};

const QxParamRecord kTextParam = {0, 0, {}};

QxMethodRecord convertMethod() {
  QxMethodRecord r{};
  r.name = "convert";
  r.params = &kTextParam;
  r.paramCount = 1;
  r.code = reinterpret_cast<void*>(textConverterConvert);
  return r;
}

const QxMethodRecord kConverterMethods[] = {convertMethod()};

}  // namespace
}  // namespace qx::te

extern const QxClassBehaviour qxClass_TextEncoding = {
    nullptr, nullptr, qx::te::kEncodingProperties, 4, nullptr, 0, nullptr, 0, nullptr, 0,
};

extern const QxClassBehaviour qxClass_TextConverter = {
    nullptr, qx::te::destroyConverter, nullptr, 0, qx::te::kConverterMethods, 1, nullptr, 0, nullptr, 0,
};
