// StaticText: a self-drawn label with text, alignment, colour, font and
// the multi-line switch.
#include <cstddef>

#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/pane.h"

namespace qx::ui::statictext {
namespace {

#pragma pack(push, 1)
// The unused byte runs keep every field at the offset that the setters and property rows below use
// as literal numbers.
struct Fields {
  ControlFields common;
  QxString* textFont;
  uint8_t bold, italic, underline;
  uint8_t unused95;
  int16_t textSize;
  uint8_t unused98[2];
  QxString* text;
  int16_t textAlign;
  uint8_t unused106[2];
  int32_t textColor;
  uint8_t multiLine;
  uint8_t unused113[3];
};
#pragma pack(pop)
// These asserts tie the literals 88, 92, 96, 100, 104, 108 and 112, used in the setters and rows,
// to the struct.
static_assert(offsetof(Fields, textFont) == 88);
static_assert(offsetof(Fields, bold) == 92);
static_assert(offsetof(Fields, textSize) == 96);
static_assert(offsetof(Fields, text) == 100);
static_assert(offsetof(Fields, textAlign) == 104);
static_assert(offsetof(Fields, textColor) == 108);
static_assert(offsetof(Fields, multiLine) == 112);
static_assert(sizeof(Fields) == 116, "the StaticText class's instance size");

// kFont hands the shared font helper the offsets of the five font fields of this layout.
constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }
// It is null while the label has no pane, and the setters then only store the value.
platform::NativeWidget* native(QxObject* o) { return F(o)->common.pane ? F(o)->common.pane->native() : nullptr; }

const PaneClass kPaneClass = {platform::WidgetKind::Label, nullptr, nullptr, nullptr, false};

}  // namespace

// passFont and passText sit outside the anonymous namespace because the extern "C" setters below
// call them.
void passFont(QxObject* o) { passPaneFont(o, kFont); }

void passText(QxObject* o) { passPaneText(o, offsetof(Fields, text)); }

namespace {

// A new widget receives every stored setting: multi-line, alignment, colour, font and then text.
// When the pane cannot be made, the values stay stored and 0 is still returned.
int32_t createPane(QxObject* o) {
  Pane* p = Pane::create(o, &kPaneClass);
  if (!p) return 0;
  platform::widgetSetMultiLine(p->native(), F(o)->multiLine);
  platform::widgetSetAlignment(p->native(), F(o)->textAlign);
  platform::widgetSetTextColor(p->native(), F(o)->textColor);
  passFont(o);
  passText(o);
  return 0;
}

void destroyStaticText(QxObject* o, QxClass*) {
  // Both references are released and nulled, so nothing later reads a released string.
  RuntimeUnlockString(F(o)->text);
  RuntimeUnlockString(F(o)->textFont);
  F(o)->text = F(o)->textFont = nullptr;
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace
}  // namespace qx::ui::statictext

using qx::ui::statictext::F;

// This serves Text, Caption and setString alike: offset 100 is the text field.
extern "C" void staticCaptionSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::replaceString(o, 100, s);
  qx::ui::statictext::passText(o);
}
extern "C" void staticTextAlignSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->textAlign = static_cast<int16_t>(v);
  if (qx::ui::statictext::native(o)) qx::platform::widgetSetAlignment(qx::ui::statictext::native(o), v);
}
extern "C" void staticTextColorSetter(QxObject* o, int32_t, int32_t v) {
  // Only the low 24 bits are kept, and the widget is told only on a real change. For example,
  // storing 0xFF0000 and then setting 0x01FF0000 masks to the same value, so nothing is sent.
  bool changed = F(o)->textColor != (v & 0xFFFFFF);
  F(o)->textColor = v & 0xFFFFFF;
  if (changed && qx::ui::statictext::native(o)) qx::platform::widgetSetTextColor(qx::ui::statictext::native(o), v);
}
extern "C" void staticTextFontSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::replaceString(o, 88, s);
  qx::ui::statictext::passFont(o);
}
extern "C" void staticTextSizeSetter(QxObject* o, int32_t, int32_t v) {
  // The size is truncated to 16 bits before the font is passed again.
  F(o)->textSize = static_cast<int16_t>(v);
  qx::ui::statictext::passFont(o);
}
// The String target of a binding (StringInterface): the text.
extern "C" void staticTextSetString(QxObject* o, QxString* s) { staticCaptionSetter(o, 0, s); }
// One setter for Bold, Italic and Underline: the row's parameter is the field.
extern "C" void staticAttributeSetter(QxObject* o, int32_t pos, int32_t v) {
  // Only the offsets of Bold (92), Italic (93) and Underline (94) are written; any other parameter
  // is ignored.
  if (pos < 92 || pos > 94) return;
  // Only the low byte counts: 0x100 stores false and 2 stores true (1).
  qx::objects::field<uint8_t>(o, pos) = (v & 0xFF) != 0;
  qx::ui::statictext::passFont(o);
}

namespace qx::ui::statictext {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
// Text and Caption are two names for the same field at offset 100.
const QxPropertyRow kProperties[] = {
    {0, "Text", "String", ACC(stringGetter), ACC(staticCaptionSetter), 100},
    {0, "Caption", "String", ACC(stringGetter), ACC(staticCaptionSetter), 100},
    {0, "TextAlign", "Integer", ACC(shortFieldGetter), ACC(staticTextAlignSetter), 104},
    {0, "TextColor", "Color", ACC(intFieldGetter), ACC(staticTextColorSetter), 108},
    {0, "TextFont", "String", ACC(stringGetter), ACC(staticTextFontSetter), 88},
    {0, "TextSize", "Integer", ACC(shortFieldGetter), ACC(staticTextSizeSetter), 96},
    {0, "Bold", "Boolean", ACC(booleanFieldGetter), ACC(staticAttributeSetter), 92},
    {0, "Italic", "Boolean", ACC(booleanFieldGetter), ACC(staticAttributeSetter), 93},
    {0, "Underline", "Boolean", ACC(booleanFieldGetter), ACC(staticAttributeSetter), 94},
    {0, "MultiLine", "Boolean", ACC(booleanFieldGetter), ACC(booleanFieldSetter), 112},
};
// setString lets a binding write the text.
const QxMethodRecord kMethods[] = {qx::classes::methodRow("setString", ACC(staticTextSetString))};
#undef ACC
}  // namespace
}  // namespace qx::ui::statictext

// There is no constructor; the destructor releases the two strings.
extern const QxClassBehaviour qxClass_StaticText = {
    nullptr, qx::ui::statictext::destroyStaticText, QX_ROWS(qx::ui::statictext::kProperties),
    QX_ROWS(qx::ui::statictext::kMethods), nullptr, 0,
    QX_ROWS(qx::ui::statictext::kHandlers),
};
