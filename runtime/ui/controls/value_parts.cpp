// sys$popupRowTag and listSelectionProvider: a control, the receivers of
// the part, how to read the control's value, and the control's list of
// parts that the part leaves when it goes.
#include "ui/controls/value_parts.h"

#include <algorithm>
#include <vector>

#include "core/class_descriptor.h"
#include "ui/notification_receivers.h"

namespace qx::ui::value_parts {
namespace {

using Parts = std::vector<QxObject*>;

struct Part {
  QxObject header;
  QxObject* control;
  void* receivers;
  const Source* source;
  void** parts;  // the control's word that lists its parts
};
static_assert(sizeof(Part) == 32, "the value parts' instance size");

Part* P(QxObject* o) { return reinterpret_cast<Part*>(o); }

QxString* getString(QxObject* o) {
  if (!P(o)->control) return nullptr;
  return P(o)->source->text(P(o)->control);
}
int32_t dataAvailable(QxObject* o) { return P(o)->control && P(o)->source->available(P(o)->control) ? 1 : 0; }
void addReceiver(QxObject* o, QxObject* receiver) { receivers::add(P(o)->receivers, receiver); }
void removeReceiver(QxObject* o, QxObject* receiver) { receivers::remove(P(o)->receivers, receiver); }

void leave(QxObject* o) {
  void*& word = *P(o)->parts;
  auto* list = static_cast<Parts*>(word);
  if (!list) return;
  list->erase(std::remove(list->begin(), list->end(), o), list->end());
  if (list->empty()) {
    delete list;
    word = nullptr;
  }
}

void destroyPart(QxObject* o, QxClass*) {
  if (!P(o)->control) return;
  leave(o);
  receivers::clear(P(o)->receivers);
  QxObject* control = P(o)->control;
  P(o)->control = nullptr;
  qx::objects::release(control);
}

#define ACC(f) reinterpret_cast<void*>(f)
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("getString", ACC(getString)),
    qx::classes::methodRow("dataAvailable", ACC(dataAvailable)),
    qx::classes::methodRow("addDataNotificationReceiver", ACC(addReceiver)),
    qx::classes::methodRow("removeDataNotificationReceiver", ACC(removeReceiver)),
};
#undef ACC

}  // namespace

QxObject* make(qx::runtime_classes::Id partClass, QxObject* control, const Source* source, void*& parts) {
  QxObject* o = qx::objects::create(qx::runtime_classes::get(partClass));
  qx::objects::retain(control);
  P(o)->control = control;
  P(o)->source = source;
  P(o)->parts = &parts;
  if (!parts) parts = new Parts;
  static_cast<Parts*>(parts)->push_back(o);
  return o;
}

void changed(void* parts) {
  if (!parts) return;
  Parts now = *static_cast<Parts*>(parts);
  for (QxObject* o : now) qx::objects::retain(o);
  for (QxObject* o : now)
    receivers::notify(P(o)->receivers, qx::runtime_classes::Id::DataNotificationReceiver, "DataChanged");
  for (QxObject* o : now) qx::objects::release(o);
}

}  // namespace qx::ui::value_parts

extern const QxClassBehaviour qxClass_SysPopupRowTag = {
    nullptr, qx::ui::value_parts::destroyPart, nullptr, 0, QX_ROWS(qx::ui::value_parts::kMethods), nullptr, 0,
    nullptr, 0,
};
extern const QxClassBehaviour qxClass_ListSelectionProvider = {
    nullptr, qx::ui::value_parts::destroyPart, nullptr, 0, QX_ROWS(qx::ui::value_parts::kMethods), nullptr, 0,
    nullptr, 0,
};
