// Connecting a window's bindings: for each entry the source and target
// controls are taken from the window's dictionary by their place in it,
// replaced by their named part (getBoundPart) when the entry names one,
// and handed to a new object of the binding class through its bind method.
// An entry whose source, or a named part, is missing is skipped.
#include "ui/window_bindings.h"

#include "core/class_descriptor.h"
#include "core/class_table.h"
#include "core/events.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "ui/control_dictionary.h"

namespace qx::ui {
namespace {

struct Entry {
  int32_t source = 0, target = 0, classIndex = 0;
  const uint8_t* sourcePart = nullptr;
  const uint8_t* targetPart = nullptr;
  int32_t sourcePartLength = 0, targetPartLength = 0;
};

bool readEntry(qx::StreamReader& r, Entry& e) {
  const uint8_t* unused;
  int32_t n;
  return r.readCompact(&e.source) && r.readCountedBytes(&e.sourcePart, &e.sourcePartLength) &&
         r.readCompact(&e.target) && r.readCountedBytes(&e.targetPart, &e.targetPartLength) &&
         r.readCompact(&e.classIndex) && r.readCountedBytes(&unused, &n) && r.readCountedBytes(&unused, &n);
}

// The dictionary's entry at that place, borrowed; nil past the end.
QxObject* entryAt(QxObject* window, int32_t ordinal) {
  QxObject* found = nullptr;
  int32_t i = 0;
  forEachEntry(window, [&](QxObject* o) {
    if (i++ != ordinal) return true;
    found = o;
    return false;
  });
  return found;
}

// The object itself for an empty part name, else what its getBoundPart
// gives for the name; a new reference, or nil.
QxObject* partOf(QxObject* o, const uint8_t* name, int32_t length) {
  if (!o) return nullptr;
  if (length <= 0) {
    qx::objects::retain(o);
    return o;
  }
  QxMethodNode* m = qx::classes::findMethodC(o->cls, "getBoundPart");
  if (!m || !m->record.code) return nullptr;
  QxString* text = qx::strings::make(reinterpret_cast<const char*>(name), length);
  QxObject* part = reinterpret_cast<QxObject* (*)(QxObject*, QxString*)>(m->record.code)(o, text);
  RuntimeUnlockString(text);
  return part;
}

void bind(QxObject* binder, QxObject* source, QxObject* target) {
  QxClass* iface = qx::runtime_classes::get(qx::runtime_classes::Id::BindingInterface);
  if (!binder || !qx::classes::implements(binder->cls, iface)) return;
  if (void* code = qx::events::interfaceMethod(binder, iface, "bind"))
    reinterpret_cast<void (*)(QxObject*, QxObject*, QxObject*)>(code)(binder, source, target);
}

void connect(QxObject* window, const Entry& e) {
  QxObject* source = partOf(entryAt(window, e.source), e.sourcePart, e.sourcePartLength);
  if (!source) return;
  QxObject* targetControl = entryAt(window, e.target);
  QxObject* target = partOf(targetControl, e.targetPart, e.targetPartLength);
  if (target || !targetControl) {
    QxClass* c = qx::class_table::get(e.classIndex);
    QxObject* binder = c && !c->isInterface ? qx::objects::create(c) : nullptr;
    bind(binder, source, target);
    qx::objects::release(binder);
  }
  qx::objects::release(target);
  qx::objects::release(source);
}

}  // namespace

bool connectWindowBindings(qx::StreamReader& r, QxObject* window) {
  int32_t b = 0;
  if (!r.readCompact(&b) || b < 0) return false;
  for (int32_t i = 0; i < b; i++) {
    Entry e;
    if (!readEntry(r, e)) return false;
    connect(window, e);
  }
  return true;
}

}  // namespace qx::ui
