// Sys$CheckBoxAction, Sys$RadioButtonAction and Sys$ListboxAction: a control
// and a flag (1 for the first list: checked, got the focus; 0 for the
// second) with the two methods of an action source.
#include "ui/controls/action_parts.h"

#include <cstddef>

#include "core/class_descriptor.h"
#include "core/runtime_classes.h"
#include "ui/notification_receivers.h"

namespace qx::ui::action_parts {
namespace {

// The class fixes the size at 32 bytes. boundPart retains control, and destroyPart releases it.
struct Part {
  QxObject header;
  QxObject* control;
  int32_t checked;
  uint8_t unused[8];
};
static_assert(sizeof(Part) == 32, "the action parts' instance size");

Part* P(QxObject* o) { return reinterpret_cast<Part*>(o); }

// Any class other than the check box or list part is served as a radio button part. The checked
// flag picks the first list (checked, got focus) or the second.
void*& listOf(QxObject* part) {
  using qx::runtime_classes::Id;
  bool first = P(part)->checked != 0;
  if (part->cls == qx::runtime_classes::get(Id::SysCheckBoxAction))
    return qx::ui::checkbox::actionList(P(part)->control, first);
  if (part->cls == qx::runtime_classes::get(Id::SysListboxAction))
    return qx::ui::listbox::focusList(P(part)->control, first);
  return qx::ui::radio::actionList(P(part)->control, first);
}

// Does nothing once destroyPart has cleared control.
void addReceiver(QxObject* part, QxObject* receiver) {
  if (P(part)->control) receivers::add(listOf(part), receiver);
}
void removeReceiver(QxObject* part, QxObject* receiver) {
  if (P(part)->control) receivers::remove(listOf(part), receiver);
}

// Clearing control makes later receiver calls on this part no-ops.
void destroyPart(QxObject* o, QxClass*) {
  qx::objects::release(P(o)->control);
  P(o)->control = nullptr;
}

#define ACC(f) reinterpret_cast<void*>(f)
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("addActionNotificationReceiver", ACC(addReceiver)),
    qx::classes::methodRow("removeActionNotificationReceiver", ACC(removeReceiver)),
};
#undef ACC

}  // namespace

// checked records which name matched. For example, "getUncheckedAction" against the first name
// "getCheckedAction" fails, matches the second and gives 0. Neither match returns nil and creates
// nothing.
QxObject* boundPart(QxObject* control, qx::runtime_classes::Id partClass, QxString* name, const char* first,
                    const char* second) {
  bool checked = qx::strings::keywordEqualsC(name, first);
  if (!checked && !qx::strings::keywordEqualsC(name, second)) return nullptr;
  QxObject* part = qx::objects::create(qx::runtime_classes::get(partClass));
  qx::objects::retain(control);
  P(part)->control = control;
  P(part)->checked = checked ? 1 : 0;
  return part;
}

}  // namespace qx::ui::action_parts

namespace {
// Both classes of parts behave alike.
constexpr QxClassBehaviour kPartBehaviour = {
    nullptr, qx::ui::action_parts::destroyPart, nullptr, 0, QX_ROWS(qx::ui::action_parts::kMethods), nullptr, 0, nullptr, 0,
};
}  // namespace
// The three classes share one behaviour table, and listOf tells them apart by class.
extern const QxClassBehaviour qxClass_SysCheckBoxAction = kPartBehaviour;
extern const QxClassBehaviour qxClass_SysRadioButtonAction = kPartBehaviour;
extern const QxClassBehaviour qxClass_SysListboxAction = kPartBehaviour;
