// GroupBox: an engraved frame with a caption in the box's font (underline
// drawn too). It holds no controls, but radio buttons inside it form a
// group of their own.
#include <cstddef>

#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/captioned_control.h"
#include "ui/pane.h"

namespace qx::ui::groupbox {
namespace {

#pragma pack(push, 1)
// Packed instance layout. caption follows the 88 bytes of ControlFields, and the font fields
// follow caption in the order that kFont names them.
struct Fields {
  ControlFields common;
  QxString* caption;
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t unused101[3];
};
#pragma pack(pop)
// A change to these offsets or to the size must agree with the GroupBox class's registered
// instance size.
static_assert(offsetof(Fields, textFont) == 92);
static_assert(sizeof(Fields) == 104, "the GroupBox class's instance size");

// Byte offsets of the five font fields, for QX_FONT_ACCESSORS and the captioned-control helpers.
constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};
// Pairs the caption offset with the font offsets, so the shared captioned helpers can create,
// update and release this control like other captioned controls.
constexpr CaptionedFields kCaptioned = {offsetof(Fields, caption), kFont};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

const PaneClass kPaneClass = {platform::WidgetKind::GroupFrame, nullptr, nullptr, nullptr, false};

int32_t createPane(QxObject* o) {
  createCaptionedPane(o, &kPaneClass, kCaptioned);
  return 0;
}

// Hands the caption and font fields to releaseCaptioned, with the same offsets used at creation.
void destroyGroupBox(QxObject* o, QxClass*) { releaseCaptioned(o, kCaptioned); }

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace
}  // namespace qx::ui::groupbox

using qx::ui::groupbox::F;

// The caller receives its own retained reference.
extern "C" QxString* groupCaptionGetter(QxObject* o, int32_t) { return qx::strings::retain(F(o)->caption); }
// The field is replaced first because passPaneText reads the new caption from that offset.
extern "C" void groupCaptionSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::replaceString(o, qx::ui::groupbox::kCaptioned.caption, s);
  qx::ui::passPaneText(o, qx::ui::groupbox::kCaptioned.caption);
}
QX_FONT_ACCESSORS(group, qx::ui::groupbox::kFont)

namespace qx::ui::groupbox {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
// Offset 0, because the caption accessors find their field through kCaptioned.
const QxPropertyRow kProperties[] = {
    {0, "Caption", "String", ACC(groupCaptionGetter), ACC(groupCaptionSetter), 0},
    QX_FONT_PROPERTY_ROWS(group),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::groupbox

// No constructor entry; the destructor and the property and handler rows are registered here.
extern const QxClassBehaviour qxClass_GroupBox = {
    nullptr, qx::ui::groupbox::destroyGroupBox, QX_ROWS(qx::ui::groupbox::kProperties), nullptr, 0, nullptr, 0,
    QX_ROWS(qx::ui::groupbox::kHandlers),
};
