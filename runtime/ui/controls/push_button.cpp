// PushButton: caption, default and cancel flags, font, the pane that wraps
// a native button, and the click that notifies the action receivers and
// raises Action.
#include <cstddef>

#include "core/events.h"
#include "core/runtime_classes.h"
#include "core/field_accessors.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/captioned_control.h"
#include "ui/notification_receivers.h"
#include "ui/pane.h"
#include "ui/window_view.h"
#include "ui/controls/push_button.h"

namespace qx::ui::button {
namespace {

#pragma pack(push, 1)
// Instance layout of a PushButton; the asserts below pin the offsets that the font and caption
// helpers and the title setter depend on.
struct Fields {
  ControlFields common;
  QxString* caption;
  void* clickReceiver;
  uint8_t isDefault;
  uint8_t isCancel;
  // Padding that keeps textFont at offset 100 after the two flag bytes.
  uint8_t unused98[2];
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t unused109[3];
  void* actionReceivers;
};
#pragma pack(pop)
static_assert(offsetof(Fields, caption) == 88);
static_assert(offsetof(Fields, isDefault) == 96);
static_assert(offsetof(Fields, textFont) == 100);
static_assert(offsetof(Fields, textSize) == 104);
static_assert(offsetof(Fields, underline) == 108);
static_assert(sizeof(Fields) == 116, "the PushButton class's instance size");

// Offsets of the font fields, so the shared font accessors and property rows can reach them
// without knowing this struct.
constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};
constexpr CaptionedFields kCaptioned = {offsetof(Fields, caption), kFont};

// The single Action event; its declaration is what click raises.
QxEventRow gEvents[] = {{0, "Action", "", "", 1001, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

// The action receivers are notified before Action is raised, so they have run by the time the
// event's handler sees the click.
void click(QxObject* o) {
  receivers::notify(F(o)->actionReceivers, qx::runtime_classes::Id::ActionNotificationReceiver, "PerformAction");
  qx::events::raise(o, gEvents[0].declaration, 0);
}

// Click is the pane's click handler, and the fourth slot reports whether the pane is visible.
const PaneClass kPaneClass = {platform::WidgetKind::PushButton, click, nullptr,
                              [](QxObject* o) { return controlFields(o)->pane->visible(); }, true};

void passCaption(QxObject* o) { passPaneText(o, kCaptioned.caption); }

// After the captioned pane is made, the view updates its default look so the Default flag shows; a
// failed create returns 0 unchanged.
int32_t createPane(QxObject* o) {
  Pane* p = createCaptionedPane(o, &kPaneClass, kCaptioned);
  if (!p) return 0;
  p->view()->updateDefaultLook();
  return 0;
}


// Releases the caption and font strings and empties the action receiver list.
void destroyButton(QxObject* o, QxClass*) {
  releaseCaptioned(o, kCaptioned);
  receivers::clear(F(o)->actionReceivers);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

// A nonzero byte counts as true.
bool isDefault(QxObject* o) { return F(o)->isDefault; }
bool isCancel(QxObject* o) { return F(o)->isCancel; }
void press(QxObject* o) { click(o); }

}  // namespace qx::ui::button

using qx::ui::button::F;

// Returns a retained reference to the caption.
extern "C" QxString* pushButtonTitleGetter(QxObject* o, int32_t) { return qx::strings::retain(F(o)->caption); }
extern "C" void pushButtonTitleSetter(QxObject* o, int32_t, QxString* s) {
  // 88 is the caption's offset, as asserted above; the new string is stored, then shown on the
  // pane.
  qx::ui::replaceString(o, 88, s);
  qx::ui::button::passCaption(o);
}

// Does nothing when the pane has not been created yet.
static void updateLook(QxObject* o) {
  if (F(o)->common.pane) F(o)->common.pane->view()->updateDefaultLook();
}

extern "C" int32_t pushButtonDefaultGetter(QxObject* o, int32_t) { return F(o)->isDefault; }
extern "C" void pushButtonDefaultSetter(QxObject* o, int32_t, int32_t v) {
  // Only the low byte counts: 1 stores 1, 256 stores 0.
  F(o)->isDefault = (v & 0xFF) != 0;
  updateLook(o);
}
extern "C" int32_t pushButtonCancelGetter(QxObject* o, int32_t) { return F(o)->isCancel; }
// Unlike Default, changing Cancel leaves the look alone.
extern "C" void pushButtonCancelSetter(QxObject* o, int32_t, int32_t v) { F(o)->isCancel = (v & 0xFF) != 0; }

QX_FONT_ACCESSORS(pushButton, qx::ui::button::kFont)

extern "C" void pushButtonAddActionNotificationReceiver(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::add(F(o)->actionReceivers, receiver);
}
extern "C" void pushButtonRemoveActionNotificationReceiver(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::remove(F(o)->actionReceivers, receiver);
}

namespace qx::ui::button {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Caption", "String", ACC(pushButtonTitleGetter), ACC(pushButtonTitleSetter), 0},
    {0, "Default", "Boolean", ACC(pushButtonDefaultGetter), ACC(pushButtonDefaultSetter), 0},
    {0, "Cancel", "Boolean", ACC(pushButtonCancelGetter), ACC(pushButtonCancelSetter), 0},
    QX_FONT_PROPERTY_ROWS(pushButton),
};
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("addActionNotificationReceiver", ACC(pushButtonAddActionNotificationReceiver)),
    qx::classes::methodRow("removeActionNotificationReceiver", ACC(pushButtonRemoveActionNotificationReceiver)),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::button

// No constructor; destroyButton releases the strings and receivers when the object is destroyed.
extern const QxClassBehaviour qxClass_PushButton = {
    nullptr, qx::ui::button::destroyButton, QX_ROWS(qx::ui::button::kProperties), QX_ROWS(qx::ui::button::kMethods),
    QX_ROWS(qx::ui::button::gEvents), QX_ROWS(qx::ui::button::kHandlers),
};
