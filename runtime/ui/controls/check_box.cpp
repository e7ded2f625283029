// CheckBox: caption, font and Value. The runtime, not the native widget,
// toggles the box; every setting of Value notifies the data receivers,
// raises Action and notifies the checked- or unchecked-action receivers,
// once, guarded so that a Value set inside Action raises nothing further.
#include <cstddef>

#include "core/events.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/action_parts.h"
#include "ui/controls/captioned_control.h"
#include "ui/handler_guard.h"
#include "ui/notification_receivers.h"
#include "ui/pane.h"

namespace qx::ui::checkbox {
namespace {

#pragma pack(push, 1)
// Packed to match the CheckBox instance byte for byte. The asserts below stop the build if a field
// moves, since other code reaches fields by these offsets, such as the caption at 88.
struct Fields {
  ControlFields common;
  QxString* caption;
  void* clickReceiver;
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t value;
  uint8_t inHandler;
  uint8_t unused107;
  void* dataReceivers;
  void* checkedReceivers;
  void* uncheckedReceivers;
  uint8_t reserved[8];
};
#pragma pack(pop)
static_assert(offsetof(Fields, caption) == 88);
static_assert(offsetof(Fields, textFont) == 96);
static_assert(offsetof(Fields, textSize) == 100);
static_assert(offsetof(Fields, value) == 105);
static_assert(offsetof(Fields, dataReceivers) == 108);
static_assert(sizeof(Fields) == 128, "the CheckBox class's instance size");

// Offsets 96, 100, 102, 103 and 104 from this layout, which the shared font accessors and
// QX_FONT_ACCESSORS use.
constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};
constexpr CaptionedFields kCaptioned = {offsetof(Fields, caption), kFont};
QxEventRow gEvents[] = {{0, "Action", "", "", 1001, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

// After the check state changed (guarded): the data receivers, Action, then
// the action receivers of the new state.
void afterChange(QxObject* o) {
  using qx::runtime_classes::Id;
  // The lambda runs only when the inHandler byte lets it. The value is read after Action, so if a
  // handler changed Value, the receivers of the new state are notified.
  guarded(o, offsetof(Fields, inHandler), [o] {
    receivers::notify(F(o)->dataReceivers, Id::DataNotificationReceiver, "DataChanged");
    qx::events::raise(o, gEvents[0].declaration, 0);
    receivers::notify(F(o)->value ? F(o)->checkedReceivers : F(o)->uncheckedReceivers,
                      Id::ActionNotificationReceiver, "PerformAction");
  });
}

// Without a pane the value is only stored (design-time texts, closed
// windows); with one the full click path runs.
void setValue(QxObject* o, bool v) {
  // Stored first, so a pane made later shows it through createPane.
  F(o)->value = v;
  if (!F(o)->common.pane) return;
  platform::widgetSetChecked(F(o)->common.pane->native(), v);
  afterChange(o);
}

// This is the pane class's click callback, so a user click and a code setting take the same path.
// There is no equality check, so setting the same value still notifies.
void click(QxObject* o) { setValue(o, !F(o)->value); }

const PaneClass kPaneClass = {platform::WidgetKind::CheckBox, click, nullptr,
                              [](QxObject* o) { return controlFields(o)->pane->visible(); }, false};

}  // namespace

void passCaption(QxObject* o) { passPaneText(o, kCaptioned.caption); }

namespace {

// Always answers 0. After the caption and font, the native box is set from the stored value
// without running afterChange, so creation raises no events.
int32_t createPane(QxObject* o) {
  Pane* p = createCaptionedPane(o, &kPaneClass, kCaptioned);
  if (!p) return 0;
  platform::widgetSetChecked(p->native(), F(o)->value);
  return 0;
}

// Releases both strings and empties all three receiver lists.
void destroyCheckBox(QxObject* o, QxClass*) {
  releaseCaptioned(o, kCaptioned);
  receivers::clear(F(o)->dataReceivers);
  receivers::clear(F(o)->checkedReceivers);
  receivers::clear(F(o)->uncheckedReceivers);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

int32_t value(QxObject* o) { return F(o)->value; }
void setValueFromCode(QxObject* o, bool v) { setValue(o, v); }
// Returns a reference into the object, so callers edit the list in place.
void*& actionList(QxObject* o, bool checked) { return checked ? F(o)->checkedReceivers : F(o)->uncheckedReceivers; }
void*& dataList(QxObject* o) { return F(o)->dataReceivers; }

}  // namespace qx::ui::checkbox

using qx::ui::checkbox::F;

extern "C" int32_t checkBoxValueGetter(QxObject* o, int32_t) { return F(o)->value; }
// Only the low byte decides: 256 sets false and 2 sets true.
extern "C" void checkBoxValueSetter(QxObject* o, int32_t, int32_t v) {
  qx::ui::checkbox::setValueFromCode(o, (v & 0xFF) != 0);
}
extern "C" QxString* checkBoxTitleGetter(QxObject* o, int32_t) { return qx::strings::retain(F(o)->caption); }
// 88 is the caption's offset, checked by the assert on it.
extern "C" void checkBoxTitleSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::replaceString(o, 88, s);
  qx::ui::checkbox::passCaption(o);
}
QX_FONT_ACCESSORS(checkBox, qx::ui::checkbox::kFont)

// The binding interface: a Boolean provider, a data notifier and the two
// action parts.
extern "C" int32_t checkBoxGetBoolean(QxObject* o) { return F(o)->value; }
// Goes through the property setter, so the same low-byte rule and change path apply.
extern "C" void checkBoxSetBoolean(QxObject* o, int32_t v) { checkBoxValueSetter(o, 0, v); }
extern "C" void checkBoxAddDataNotificationReceiver(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::add(qx::ui::checkbox::dataList(o), receiver);
}
extern "C" void checkBoxRemoveDataNotificationReceiver(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::remove(qx::ui::checkbox::dataList(o), receiver);
}
// Passes the class id and the getter names of the checked and unchecked action parts to boundPart.
extern "C" QxObject* checkBoxGetBoundPart(QxObject* o, QxString* name) {
  return qx::ui::action_parts::boundPart(o, qx::runtime_classes::Id::SysCheckBoxAction, name, "getCheckedAction",
                                         "getUncheckedAction");
}

namespace qx::ui::checkbox {
namespace {
// Casts each accessor to void* for the untyped row slots; it is undefined after the tables.
#define ACC(f) reinterpret_cast<void*>(f)
// Value and State share one getter and setter, so both read and write the same byte.
const QxPropertyRow kProperties[] = {
    {0, "Caption", "String", ACC(checkBoxTitleGetter), ACC(checkBoxTitleSetter), 0},
    {0, "Value", "Boolean", ACC(checkBoxValueGetter), ACC(checkBoxValueSetter), 0},
    {0, "State", "Boolean", ACC(checkBoxValueGetter), ACC(checkBoxValueSetter), 0},
    QX_FONT_PROPERTY_ROWS(checkBox),
};
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("getBoolean", ACC(checkBoxGetBoolean)),
    qx::classes::methodRow("setBoolean", ACC(checkBoxSetBoolean)),
    qx::classes::methodRow("addDataNotificationReceiver", ACC(checkBoxAddDataNotificationReceiver)),
    qx::classes::methodRow("removeDataNotificationReceiver", ACC(checkBoxRemoveDataNotificationReceiver)),
    qx::classes::methodRow("getBoundPart", ACC(checkBoxGetBoundPart)),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::checkbox

// There is no constructor. The destructor releases the strings and receiver lists, and the rows
// supply the properties, methods, the Action event and CreatePane.
extern const QxClassBehaviour qxClass_CheckBox = {
    nullptr, qx::ui::checkbox::destroyCheckBox, QX_ROWS(qx::ui::checkbox::kProperties), QX_ROWS(qx::ui::checkbox::kMethods),
    QX_ROWS(qx::ui::checkbox::gEvents), QX_ROWS(qx::ui::checkbox::kHandlers),
};
