// RadioButton: caption, font and Value. Checking one unchecks the others of
// its group: the buttons on the same page (of the same tab panel, with the
// same TabPanelIndex) whose smallest enclosing GroupBox is its own (or
// which, like it, lie in none and so belong to the page). Other panes around
// a button (a canvas, a list) make no group.
#include <cstddef>

#include "core/events.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/action_parts.h"
#include "ui/controls/captioned_control.h"
#include "ui/controls/tab_panel.h"
#include "ui/handler_guard.h"
#include "ui/notification_receivers.h"
#include "ui/pane.h"
#include "ui/window_view.h"

namespace qx::ui::radio {
namespace {

#pragma pack(push, 1)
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
  void* checkedReceivers;
  void* uncheckedReceivers;
  uint8_t reserved[4];
};
#pragma pack(pop)
static_assert(offsetof(Fields, value) == 105);
static_assert(sizeof(Fields) == 120, "the RadioButton class's instance size");

constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};
constexpr CaptionedFields kCaptioned = {offsetof(Fields, caption), kFont};
QxEventRow gEvents[] = {{0, "Action", "", "", 1001, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }
const Rect16& boundsOf(const Pane* p) { return controlFields(p->control())->bounds; }

bool isGroupBox(const Pane* p) {
  return qx::classes::inherits(p->control()->cls, qx::runtime_classes::get(qx::runtime_classes::Id::GroupBox));
}

// The page a pane sits on: the tab panel around it (null for the window)
// and its TabPanelIndex. Nested panels number their pages alike, so the
// index alone does not tell an outer page from an inner one.
struct Page {
  const Pane* panel;
  int32_t index;
  bool operator==(const Page&) const = default;
};

Page pageOf(const Pane* p) { return {tabpanel::holderOf(p), p->tabPanelIndex}; }

// The smallest group box on the button's page whose rectangle contains the
// button's: a box replaces the one found when strictly narrower and lower.
const Pane* container(const Pane* self, const Page& page) {
  const Pane* best = nullptr;
  for (const Pane* p = self->view()->firstPane(); p; p = p->next()) {
    if (p == self || p->tabPanelIndex != page.index || !isGroupBox(p) || !boundsOf(p).contains(boundsOf(self)))
      continue;
    if (best && !(boundsOf(p).width() < boundsOf(best).width() && boundsOf(p).height() < boundsOf(best).height()))
      continue;
    if (pageOf(p) == page) best = p;
  }
  return best;
}

// The group is the buttons on the button's page that share its container,
// so that buttons outside every container do not uncheck those inside one.
void uncheckOthers(const Pane* self) {
  const Page page = pageOf(self);
  const Pane* box = container(self, page);
  for (Pane* p = self->view()->firstPane(); p; p = p->next()) {
    if (p == self || p->tabPanelIndex != page.index || !p->paneClass()->uncheck || !(pageOf(p) == page)) continue;
    if (container(p, page) == box) p->paneClass()->uncheck(p->control());
  }
}

void notifyActions(QxObject* o, bool checked) {
  receivers::notify(checked ? F(o)->checkedReceivers : F(o)->uncheckedReceivers,
                    qx::runtime_classes::Id::ActionNotificationReceiver, "PerformAction");
}

// Checked: Action and the checked-action receivers, guarded. Unchecked:
// the unchecked-action receivers, unless inside the guard.
void setValue(QxObject* o, bool v) {
  F(o)->value = v;
  Pane* pane = F(o)->common.pane;
  if (!pane) return;
  platform::widgetSetChecked(pane->native(), v);
  if (v) uncheckOthers(pane);
  if (v) {
    guarded(o, offsetof(Fields, inHandler), [o] {
      qx::events::raise(o, gEvents[0].declaration, 0);
      notifyActions(o, true);
    });
  } else if (!F(o)->inHandler) {
    notifyActions(o, false);
  }
}

void uncheck(QxObject* o) {
  if (F(o)->value) setValue(o, false);
}

void click(QxObject* o) { setValue(o, true); }

const PaneClass kPaneClass = {platform::WidgetKind::RadioButton, click, uncheck,
                              [](QxObject* o) {
                                const Pane* p = controlFields(o)->pane;
                                return p->visible() && p->enabled() && F(o)->value != 0;
                              },
                              false};

}  // namespace

void passCaption(QxObject* o) { passPaneText(o, kCaptioned.caption); }

namespace {

int32_t createPane(QxObject* o) {
  Pane* p = createCaptionedPane(o, &kPaneClass, kCaptioned);
  if (!p) return 0;
  platform::widgetSetChecked(p->native(), F(o)->value);
  return 0;
}

void destroyRadio(QxObject* o, QxClass*) {
  releaseCaptioned(o, kCaptioned);
  receivers::clear(F(o)->checkedReceivers);
  receivers::clear(F(o)->uncheckedReceivers);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

void setValueFromCode(QxObject* o, bool v) { setValue(o, v); }
void*& actionList(QxObject* o, bool checked) { return checked ? F(o)->checkedReceivers : F(o)->uncheckedReceivers; }

}  // namespace qx::ui::radio

using qx::ui::radio::F;

extern "C" int32_t radioValueGetter(QxObject* o, int32_t) { return F(o)->value; }
extern "C" void radioValueSetter(QxObject* o, int32_t, int32_t v) { qx::ui::radio::setValueFromCode(o, (v & 0xFF) != 0); }
extern "C" QxString* radioTitleGetter(QxObject* o, int32_t) { return qx::strings::retain(F(o)->caption); }
extern "C" void radioTitleSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::replaceString(o, 88, s);
  qx::ui::radio::passCaption(o);
}
QX_FONT_ACCESSORS(radio, qx::ui::radio::kFont)
extern "C" QxObject* radioGetBoundPart(QxObject* o, QxString* name) {
  return qx::ui::action_parts::boundPart(o, qx::runtime_classes::Id::SysRadioButtonAction, name, "getCheckedAction",
                                         "getUncheckedAction");
}

namespace qx::ui::radio {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Caption", "String", ACC(radioTitleGetter), ACC(radioTitleSetter), 0},
    {0, "Value", "Boolean", ACC(radioValueGetter), ACC(radioValueSetter), 0},
    QX_FONT_PROPERTY_ROWS(radio),
};
const QxMethodRecord kMethods[] = {qx::classes::methodRow("getBoundPart", ACC(radioGetBoundPart))};
#undef ACC
}  // namespace
}  // namespace qx::ui::radio

extern const QxClassBehaviour qxClass_RadioButton = {
    nullptr, qx::ui::radio::destroyRadio, QX_ROWS(qx::ui::radio::kProperties), QX_ROWS(qx::ui::radio::kMethods),
    QX_ROWS(qx::ui::radio::gEvents), QX_ROWS(qx::ui::radio::kHandlers),
};
