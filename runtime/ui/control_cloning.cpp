// New controls at run time, made from the definition record of a control
// name: a new member of its control array (the smallest free index), or,
// for a control outside arrays, a clone filed under name + "*0".
#include "core/events.h"
#include "core/strings.h"
#include "ui/control_class.h"
#include "ui/control_dictionary.h"
#include "ui/control_object.h"
#include "ui/handler_guard.h"
#include "ui/property_text.h"
#include "ui/window_object.h"

extern "C" QxObject* RuntimeCloneControlReference(QxObject* window, QxString* name);

namespace qx::ui {
namespace {

// The key and index of the new member.
QxString* freeKey(QxObject* window, const ControlRecord* r, int32_t* index) {
  if (r->index == kNotInArray) {
    *index = kNotInArray;
    QxString* suffix = qx::strings::fromCString("*0");
    QxString* key = qx::strings::concat(r->name, suffix);
    RuntimeUnlockString(suffix);
    return key;
  }
  for (int32_t n = 0;; n++) {
    QxString* key = controlKey(r->name, n);
    if (!findControl(window, key)) {
      *index = n;
      return key;
    }
    RuntimeUnlockString(key);
  }
}

void replay(QxObject* o, const ControlRecord* r) {
  for (int32_t i = 0; i < r->pairCount; i++) applyPropertyText(o, r->pairs[2 * i], r->pairs[2 * i + 1]);
}

}  // namespace
}  // namespace qx::ui

using namespace qx::ui;

extern "C" QxObject* RuntimeCloneControlReference(QxObject* window, QxString* name) {
  if (!window || !isWindow(window) || !windowFields(window)->controls) return nullptr;
  ControlRecord* r = findRecord(window, name);
  if (!r) return nullptr;
  QxString* protoKey = controlKey(r->name, r->index);
  QxObject* prototype = findControl(window, protoKey);
  RuntimeUnlockString(protoKey);
  QxObject* o = qx::objects::create(r->cls);
  bool control = isControl(o);
  if (control) {
    ControlFields* c = controlFields(o);
    c->window = c->paneWindow = window;
    c->view = windowFields(window)->view;
    c->cloned = 1;
    c->madeByWindow = 1;
    if (prototype && isControl(prototype)) c->enclosingCanvas = controlFields(prototype)->enclosingCanvas;
  }
  int32_t index = kNotInArray;
  QxString* key = freeKey(window, r, &index);
  fileControl(window, key, o);  // the dictionary's reference; o's own is the caller's
  RuntimeUnlockString(key);
  replay(o, r);
  if (control) {
    controlFields(o)->index = index;
    createPaneOf(o, false);
  }
  holding(o, [o] { qx::events::raise(o, controlEvent(ControlEvent::Open), 0); });
  return o;
}
