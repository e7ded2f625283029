// The runtime's binding classes, each connecting a source to a target in
// its bind method (a window's "Bind ... Using" entry, or code):
// - stringBinder: the target's text (setString, StringInterface) follows
//   the source's String (getString, StringProvider);
// - enablingBinder: the target control is enabled while the source gives
//   true (getBoolean, BooleanProvider; else dataAvailable);
// - listBinder: the target list or popup is bound to the source (BindList)
//   and reloaded on each of the source's DataChanged.
// The value is copied at once and again on each DataChanged of the source
// (when it is a dataNotifier, the binder is one of its receivers). A binder
// holds its source and target until it is bound again or the window of its
// target (else of its source) closes. Ends it cannot serve raise a
// RuntimeException that says what is missing.
#include <string>

#include "core/class_descriptor.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/list_source.h"
#include "ui/window_ties.h"

extern "C" {
void listBindList(QxObject* o, QxObject* source);
void listDataReload(QxObject* o);
void popupBindList(QxObject* o, QxObject* source);
void popupDataReload(QxObject* o);
}

namespace qx::ui::binders {
namespace {

using qx::runtime_classes::Id;

struct Binder {
  QxObject header;
  QxObject* source;
  QxObject* target;
  uint8_t unused[8];
};
static_assert(sizeof(Binder) == 32, "the binder classes' instance size");

Binder* B(QxObject* o) { return reinterpret_cast<Binder*>(o); }

void* method(QxObject* o, Id iface, const char* name) {
  return qx::events::interfaceMethod(o, qx::runtime_classes::get(iface), name);
}

bool is(QxObject* o, Id cls) { return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(cls)); }

[[noreturn]] void refuse(const char* binder, const char* end, const char* what) {
  std::string why = std::string(binder) + ": the " + end + " " + what + ".";
  qx::exceptions::raiseNewWithMessage("RuntimeException", why.c_str());
}

// Each kind: what it checks of its ends, and how it passes the value on.
struct Kind {
  const char* name;
  void (*check)(QxObject* source, QxObject* target);
  void (*update)(QxObject* source, QxObject* target);
  void (*attach)(QxObject* source, QxObject* target);  // at bind, after the checks
};

void checkString(QxObject* source, QxObject* target) {
  if (!method(source, Id::StringProvider, "getString"))
    refuse("stringBinder", "source", "does not implement getString of the interface StringProvider");
  if (!method(target, Id::StringInterface, "setString"))
    refuse("stringBinder", "target", "does not implement setString of the interface StringInterface");
}
void updateString(QxObject* source, QxObject* target) {
  QxString* text = reinterpret_cast<QxString* (*)(QxObject*)>(method(source, Id::StringProvider, "getString"))(source);
  reinterpret_cast<void (*)(QxObject*, QxString*)>(method(target, Id::StringInterface, "setString"))(target, text);
  RuntimeUnlockString(text);
}

void* enablingMethod(QxObject* source, Id* iface) {
  *iface = Id::BooleanProvider;
  if (void* code = method(source, Id::BooleanProvider, "getBoolean")) return code;
  *iface = Id::DataAvailableProvider;
  return method(source, Id::DataAvailableProvider, "dataAvailable");
}
void checkEnabling(QxObject* source, QxObject* target) {
  Id iface;
  if (!enablingMethod(source, &iface))
    refuse("enablingBinder", "source", "implements neither BooleanProvider nor DataAvailableProvider");
  if (!isControl(target)) refuse("enablingBinder", "target", "is not a control");
}
void updateEnabling(QxObject* source, QxObject* target) {
  Id iface;
  int32_t on = reinterpret_cast<int32_t (*)(QxObject*)>(enablingMethod(source, &iface))(source);
  controlEnabledSetter(target, 0, (on & 0xFF) != 0);
}

void checkList(QxObject* source, QxObject* target) {
  if (!is(target, Id::Listbox) && !is(target, Id::PopupMenu)) refuse("listBinder", "target", "is no Listbox or PopupMenu");
  list_source::check(source);
}
void attachList(QxObject* source, QxObject* target) {
  if (is(target, Id::Listbox)) listBindList(target, source);
  else popupBindList(target, source);
}
void updateList(QxObject*, QxObject* target) {
  if (is(target, Id::Listbox)) listDataReload(target);
  else popupDataReload(target);
}

const Kind kString = {"stringBinder", checkString, updateString, updateString};
const Kind kEnabling = {"enablingBinder", checkEnabling, updateEnabling, updateEnabling};
const Kind kList = {"listBinder", checkList, updateList, attachList};

const Kind& kindOf(QxObject* o) {
  if (is(o, Id::StringBinder)) return kString;
  if (is(o, Id::EnablingBinder)) return kEnabling;
  return kList;
}

// Lets the source and target go; the binder leaves the source's receivers
// (which may free it: nothing of it is touched after that).
void unbind(QxObject* o) {
  QxObject* source = B(o)->source;
  QxObject* target = B(o)->target;
  B(o)->source = B(o)->target = nullptr;
  window_ties::untie(o);
  qx::objects::retain(o);
  if (void* code = method(source, Id::DataNotifier, "removeDataNotificationReceiver"))
    reinterpret_cast<void (*)(QxObject*, QxObject*)>(code)(source, o);
  qx::objects::release(source);
  qx::objects::release(target);
  qx::objects::release(o);
}

QxObject* windowOf(QxObject* source, QxObject* target) {
  if (isControl(target)) return controlFields(target)->window;
  return isControl(source) ? controlFields(source)->window : nullptr;
}

void dataChanged(QxObject* o) {
  if (B(o)->source) kindOf(o).update(B(o)->source, B(o)->target);
}

void destroyBinder(QxObject* o, QxClass*) {
  window_ties::untie(o);
  qx::objects::release(B(o)->source);
  qx::objects::release(B(o)->target);
  B(o)->source = B(o)->target = nullptr;
}

}  // namespace

void bind(QxObject* o, QxObject* source, QxObject* target) {
  const Kind& kind = kindOf(o);
  if (!source || !target) refuse(kind.name, source ? "target" : "source", "is Nil");
  kind.check(source, target);
  unbind(o);
  qx::objects::retain(source);
  qx::objects::retain(target);
  B(o)->source = source;
  B(o)->target = target;
  window_ties::tie(windowOf(source, target), o, unbind);
  if (void* code = method(source, Id::DataNotifier, "addDataNotificationReceiver"))
    reinterpret_cast<void (*)(QxObject*, QxObject*)>(code)(source, o);
  kind.attach(source, target);
}

namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("bind", ACC(bind)),
    qx::classes::methodRow("DataChanged", ACC(dataChanged)),
};
#undef ACC
constexpr QxClassBehaviour kBehaviour = {nullptr, destroyBinder, nullptr, 0, QX_ROWS(kMethods), nullptr, 0, nullptr, 0};
}  // namespace

}  // namespace qx::ui::binders

extern "C" void stringBinderBind(QxObject* o, QxObject* source, QxObject* target) {
  qx::ui::binders::bind(o, source, target);
}
extern "C" void enablingBinderBind(QxObject* o, QxObject* source, QxObject* target) {
  qx::ui::binders::bind(o, source, target);
}
extern "C" void listBinderBind(QxObject* o, QxObject* source, QxObject* target) {
  qx::ui::binders::bind(o, source, target);
}

extern const QxClassBehaviour qxClass_ListBinder = qx::ui::binders::kBehaviour;
extern const QxClassBehaviour qxClass_StringBinder = qx::ui::binders::kBehaviour;
extern const QxClassBehaviour qxClass_EnablingBinder = qx::ui::binders::kBehaviour;
