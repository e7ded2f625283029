// The TextEncoding and TextConverter classes and their entry points:
// encodings named by (base, variant, format), converters between the code
// pages they map to, and the guess of a Japanese text's encoding.
#include "core/class_descriptor.h"
#include "core/japanese_converters.h"
#include "core/runtime_classes.h"
#include "core/text_encodings.h"

using namespace qx;

namespace qx::encodings {
namespace {

// Fields after the object header's two unused words.
constexpr int32_t kBaseField = 24, kVariantField = 28, kFormatField = 32;
// A converter keeps the two resolved code pages in the slots where an encoding keeps base and
// variant, and it keeps no reference to either encoding.
constexpr int32_t kSourceField = 24, kDestinationField = 28;

// The three numbers are stored as given without any check, so a base missing from the table only
// shows up later, when codePageOf answers kNoCodePage.
QxObject* newEncoding(int32_t base, int32_t variant, int32_t format) {
  QxObject* e = objects::create(runtime_classes::get(runtime_classes::Id::TextEncoding));
  objects::field<int32_t>(e, kBaseField) = base;
  objects::field<int32_t>(e, kVariantField) = variant;
  objects::field<int32_t>(e, kFormatField) = format;
  return e;
}

// Variant plays no part in the code page. Base 0x100 with format 2 gives 65001 whatever the
// variant is.
int32_t codePageOfEncoding(QxObject* e) {
  return codePageOf(objects::field<int32_t>(e, kBaseField), objects::field<int32_t>(e, kFormatField));
}

// A converter holds only two numbers: nothing to release.
void destroyConverter(QxObject*, QxClass*) {}

}  // namespace
}  // namespace qx::encodings

extern "C" {

int32_t textEncodingBaseGetter(QxObject* e, int32_t) { return objects::field<int32_t>(e, encodings::kBaseField); }
int32_t textEncodingVariantGetter(QxObject* e, int32_t) { return objects::field<int32_t>(e, encodings::kVariantField); }
int32_t textEncodingFormatGetter(QxObject* e, int32_t) { return objects::field<int32_t>(e, encodings::kFormatField); }
// The internetName property answers nil for every encoding.
QxString* textEncodingInternetName(QxObject*, int32_t) { return nullptr; }

QxObject* getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  return encodings::newEncoding(base, variant, format);
}

// Both lookups by name answer nil whatever the name is.
QxObject* getInternetTextEncoding(QxString*) { return nullptr; }
QxObject* getFontTextEncoding(QxString*) { return nullptr; }

// Returns nil when either encoding is nil or canConvert refuses their code pages, for example when
// an encoding's base is not in the table. Because the pages are resolved once here, each later
// convert call reads them directly.
QxObject* getTextConverter(QxObject* source, QxObject* destination) {
  if (!source || !destination) return nullptr;
  int32_t src = encodings::codePageOfEncoding(source), dst = encodings::codePageOfEncoding(destination);
  if (!encodings::canConvert(src, dst)) return nullptr;
  QxObject* c = objects::create(runtime_classes::get(runtime_classes::Id::TextConverter));
  objects::field<int32_t>(c, encodings::kSourceField) = src;
  objects::field<int32_t>(c, encodings::kDestinationField) = dst;
  return c;
}

// The result follows encodings::convert: it is the retained original when both pages are equal,
// and nil for nil text or when nothing comes out.
QxString* textConverterConvert(QxObject* converter, QxString* text) {
  return encodings::convert(text, objects::field<int32_t>(converter, encodings::kSourceField),
                     objects::field<int32_t>(converter, encodings::kDestinationField));
}

// Only the base is guessed. Variant and format are 0, so the code page comes from the base table
// just as it does for getTextEncoding(base, 0, 0).
QxObject* guessJapaneseEncoding(QxString* text) {
  return encodings::newEncoding(japanese::guessBase((const uint8_t*)strings::text(text), strings::length(text)), 0, 0);
}

}  // extern "C"

namespace qx::encodings {
namespace {

// Each getter receives the object and an integer that it ignores.
const QxPropertyRow kEncodingProperties[] = {
    {0, "base", "Integer", reinterpret_cast<void*>(textEncodingBaseGetter), nullptr, 0},
    {0, "variant", "Integer", reinterpret_cast<void*>(textEncodingVariantGetter), nullptr, 0},
    {0, "format", "Integer", reinterpret_cast<void*>(textEncodingFormatGetter), nullptr, 0},
    {0, "internetName", "String", reinterpret_cast<void*>(textEncodingInternetName), nullptr, 0},
};

const QxParamRecord kTextParam = {0, 0, {}};

// convert is listed with one parameter, described by kTextParam.
const QxMethodRecord kConverterMethods[] = {
    classes::methodRow("convert", reinterpret_cast<void*>(textConverterConvert), &kTextParam, 1)};

}  // namespace
}  // namespace qx::encodings

// TextEncoding lists only its property rows. Unlike TextConverter it has no destroy entry and no
// methods.
extern const QxClassBehaviour qxClass_TextEncoding = {
    nullptr, nullptr, QX_ROWS(qx::encodings::kEncodingProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};

extern const QxClassBehaviour qxClass_TextConverter = {
    nullptr, qx::encodings::destroyConverter, nullptr, 0, QX_ROWS(qx::encodings::kConverterMethods), nullptr, 0,
    nullptr, 0,
};
