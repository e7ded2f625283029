// MessageDialog: a question with up to three answers. The program sets the
// title, message, explanation, icon (0 note, 1 caution, 2 stop, 3 question),
// the captions of the action, cancel and alternate buttons (an empty one
// leaves its button out; the action button shows "OK" when empty) and which
// button Return and Escape press (1 action, 2 cancel, 3 alternate, 0 none);
// ShowModal shows it over the front window and ShowModalWithin as a sheet
// over the given window, both returning the button pressed.
#include <cstddef>
#include <string>

#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/field_accessors.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "platform/message_dialog.h"
#include "ui/native_text.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::ui::message_dialog {
namespace {

#pragma pack(push, 1)
struct Fields {
  QxObject header;
  QxString* title;
  QxString* message;
  QxString* explanation;
  QxString* captions[3];  // action, cancel, alternate
  int32_t icon;
  int32_t defaultButton;
  int32_t escapeButton;
};
#pragma pack(pop)
static_assert(offsetof(Fields, title) == 16);
static_assert(offsetof(Fields, captions) == 28);
static_assert(offsetof(Fields, icon) == 40);
static_assert(sizeof(Fields) == 52, "the MessageDialog class's instance size");

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

constexpr int32_t kLastChoice = 3;  // of Icon, DefaultButton, EscapeButton

void construct(QxObject* o, QxClass*) {
  F(o)->captions[0] = strings::fromCString("OK");
  F(o)->defaultButton = 1;
  F(o)->escapeButton = 2;
}

void destroy(QxObject* o, QxClass*) {
  Fields* f = F(o);
  QxString** strings[] = {&f->title, &f->message, &f->explanation, &f->captions[0], &f->captions[1], &f->captions[2]};
  for (QxString** s : strings) {
    RuntimeUnlockString(*s);
    *s = nullptr;
  }
}

platform::MessageDialogText textOf(QxObject* o) {
  Fields* f = F(o);
  platform::MessageDialogText t;
  t.title = f->title && strings::length(f->title) ? toNative(f->title) : "QX App";
  t.message = toNative(f->message);
  t.explanation = toNative(f->explanation);
  t.icon = static_cast<platform::DialogIcon>(f->icon);
  for (int i = 0; i < 3; i++) t.captions[i] = toNative(f->captions[i]);
  t.defaultButton = f->defaultButton;
  t.escapeButton = f->escapeButton;
  return t;
}

int32_t show(QxObject* o, QxObject* window) {
  if (!o) exceptions::raiseNew("NilObjectException");
  WindowView* view = window ? reinterpret_cast<WindowFields*>(window)->view : nullptr;
  platform::NativeWindow* sheet = view && view->shownNow() ? view->native() : nullptr;
  return platform::messageDialog(textOf(o), sheet);
}

}  // namespace
}  // namespace qx::ui::message_dialog

extern "C" {

// Icon, DefaultButton and EscapeButton take 0 to 3; other values raise
// OutOfBoundsException and leave the setting.
void messageDialogChoiceSetter(QxObject* o, int32_t pos, int32_t v) {
  if (v < 0 || v > qx::ui::message_dialog::kLastChoice) qx::exceptions::raiseNew("OutOfBoundsException");
  intFieldSetter(o, pos, v);
}

int32_t messageDialogShowModal(QxObject* o) { return qx::ui::message_dialog::show(o, nullptr); }

// A Nil or hidden window shows the dialog as ShowModal does.
int32_t messageDialogShowModalWithin(QxObject* o, QxObject* window) {
  return qx::ui::message_dialog::show(o, window);
}

}  // extern "C"

namespace qx::ui::message_dialog {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Title", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, title)},
    {0, "Message", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, message)},
    {0, "Explanation", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, explanation)},
    {0, "ActionCaption", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, captions)},
    {0, "CancelCaption", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, captions) + 4},
    {0, "AlternateCaption", "String", ACC(stringGetter), ACC(stringSetter), offsetof(Fields, captions) + 8},
    {0, "Icon", "Integer", ACC(intFieldGetter), ACC(messageDialogChoiceSetter), offsetof(Fields, icon)},
    {0, "DefaultButton", "Integer", ACC(intFieldGetter), ACC(messageDialogChoiceSetter), offsetof(Fields, defaultButton)},
    {0, "EscapeButton", "Integer", ACC(intFieldGetter), ACC(messageDialogChoiceSetter), offsetof(Fields, escapeButton)},
};
#undef ACC

const QxMethodRecord kMethods[] = {
    classes::methodRow("ShowModal", reinterpret_cast<void*>(messageDialogShowModal)),
    classes::methodRow("ShowModalWithin", reinterpret_cast<void*>(messageDialogShowModalWithin)),
};

}  // namespace
}  // namespace qx::ui::message_dialog

extern const QxClassBehaviour qxClass_MessageDialog = {
    qx::ui::message_dialog::construct, qx::ui::message_dialog::destroy, QX_ROWS(qx::ui::message_dialog::kProperties),
    QX_ROWS(qx::ui::message_dialog::kMethods), nullptr, 0, nullptr, 0,
};
