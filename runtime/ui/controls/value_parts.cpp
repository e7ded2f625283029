// sys$popupRowTag, listSelectionProvider and listColumnValueProvider: a control (not held: it
// holds its parts and detaches them when it goes), the receivers of the
// part and how to read the control's value.
#include "ui/controls/value_parts.h"

#include <vector>

#include "core/class_descriptor.h"
#include "ui/notification_receivers.h"

namespace qx::ui::value_parts {
namespace {

using Parts = std::vector<QxObject*>;

// control is the only link back and is not a held reference; source and argument decide what is
// read from it.
struct Part {
  QxObject header;
  QxObject* control;  // null once the control went
  void* receivers;
  const Source* source;
  int32_t argument;
};
static_assert(sizeof(Part) == 32, "the value parts' instance size");

Part* P(QxObject* o) { return reinterpret_cast<Part*>(o); }

QxString* getString(QxObject* o) {
  // A detached part gives null, which Source defines as the empty text.
  if (!P(o)->control) return nullptr;
  return P(o)->source->text(P(o)->control, P(o)->argument);
}
int32_t dataAvailable(QxObject* o) {
  // This gives 1 only while the part is attached and its source reports a value.
  return P(o)->control && P(o)->source->available(P(o)->control, P(o)->argument) ? 1 : 0;
}
void addReceiver(QxObject* o, QxObject* receiver) { receivers::add(P(o)->receivers, receiver); }
void removeReceiver(QxObject* o, QxObject* receiver) { receivers::remove(P(o)->receivers, receiver); }

// Clearing the receivers on destruction leaves no receiver registered on a part that is gone.
void destroyPart(QxObject* o, QxClass*) { receivers::clear(P(o)->receivers); }

#define ACC(f) reinterpret_cast<void*>(f)
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("getString", ACC(getString)),
    qx::classes::methodRow("dataAvailable", ACC(dataAvailable)),
    qx::classes::methodRow("addDataNotificationReceiver", ACC(addReceiver)),
    qx::classes::methodRow("removeDataNotificationReceiver", ACC(removeReceiver)),
};
#undef ACC

}  // namespace

QxObject* make(qx::runtime_classes::Id partClass, QxObject* control, const Source* source, void*& parts,
               int32_t argument) {
  QxObject* o = qx::objects::create(qx::runtime_classes::get(partClass));
  P(o)->control = control;
  P(o)->source = source;
  P(o)->argument = argument;
  // The list is made on the first part, so a control that never hands out a part allocates
  // nothing.
  if (!parts) parts = new Parts;
  // This extra retain is the control list's own reference, which detachAll gives up.
  qx::objects::retain(o);
  static_cast<Parts*>(parts)->push_back(o);
  return o;
}

namespace {
// The matching parts are copied and retained before any notify, so a receiver that detaches or
// adds parts neither disturbs the loop nor frees a part still to be notified. For example,
// changed(parts, 2) reaches only the parts made with argument 2.
void notifyParts(void* parts, bool all, int32_t argument) {
  if (!parts) return;
  Parts now;
  for (QxObject* o : *static_cast<Parts*>(parts))
    if (all || P(o)->argument == argument) now.push_back(o);
  for (QxObject* o : now) qx::objects::retain(o);
  for (QxObject* o : now)
    receivers::notify(P(o)->receivers, qx::runtime_classes::Id::DataNotificationReceiver, "DataChanged");
  for (QxObject* o : now) qx::objects::release(o);
}
}  // namespace

void changed(void* parts) { notifyParts(parts, true, 0); }
void changed(void* parts, int32_t argument) { notifyParts(parts, false, argument); }

void detachAll(void*& parts) {
  auto* list = static_cast<Parts*>(parts);
  // The word is cleared first, so a changed() call made during the releases sees no list.
  parts = nullptr;
  if (!list) return;
  // Every part is marked detached before any release, so a part that others still hold reads as
  // empty from then on.
  for (QxObject* o : *list) P(o)->control = nullptr;
  for (QxObject* o : *list) qx::objects::release(o);
  delete list;
}

}  // namespace qx::ui::value_parts

namespace {
// Both classes of parts behave alike.
constexpr QxClassBehaviour kPartBehaviour = {
    nullptr, qx::ui::value_parts::destroyPart, nullptr, 0, QX_ROWS(qx::ui::value_parts::kMethods), nullptr, 0, nullptr, 0,
};
}  // namespace
// All three part classes share one behaviour.
extern const QxClassBehaviour qxClass_SysPopupRowTag = kPartBehaviour;
extern const QxClassBehaviour qxClass_ListSelectionProvider = kPartBehaviour;
extern const QxClassBehaviour qxClass_ListColumnValueProvider = kPartBehaviour;
