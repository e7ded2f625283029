// A window's controls by key (Name, or Name$Index for members of control
// arrays) in first-insertion order, and the definition records kept for
// cloning. The dictionary holds one reference to each control.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

extern "C" {
QxObject* RuntimeControlFetch(QxObject* window, QxString* name);
QxObject* RuntimeControlReference(QxObject* window, QxString* name);
QxObject* RuntimeControlArrayItemReference(QxObject* window, QxString* name, int32_t index);
int32_t windowControlCountGetter(QxObject* window, int32_t sel);
QxObject* windowControl(QxObject* window, int32_t i);
}

namespace qx::ui {

// The key of a control: its name outside arrays, else name + "$" + index.
QxString* controlKey(const QxString* name, int32_t index);

void createControlDictionary(QxObject* window);
// Files the control under the key (one reference taken); a control already
// filed there is released and replaced, keeping its place.
void fileControl(QxObject* window, const QxString* key, QxObject* control);
QxObject* findControl(QxObject* window, const QxString* key);  // borrowed
// The entries in order; stops when f returns false or the window's
// controls were released by a handler that f ran.
template <typename F>
void forEachEntry(QxObject* window, F&& f);
// Releases every entry and the dictionary.
void releaseControls(QxObject* window);

// One record per distinct control name of the definition: its class, first
// array index and (key, value) pairs in stream order.
struct ControlRecord {
  ControlRecord* next;
  QxString* name;
  int32_t index;
  QxClass* cls;
  int32_t pairCount;
  QxString** pairs;  // key, value, key, value ...
};
ControlRecord* findRecord(QxObject* window, const QxString* name);
void freeControlRecords(QxObject* window);

}  // namespace qx::ui

#include "core/name_dictionary.h"
#include "ui/window_object.h"

template <typename F>
void qx::ui::forEachEntry(QxObject* window, F&& f) {
  qx::dictionary::Dictionary* d = windowFields(window)->controls;
  if (!d) return;
  for (qx::dictionary::Node* n = d->first; n;) {
    qx::dictionary::Node* next = n->nextInOrder;
    if (!f(reinterpret_cast<QxObject*>(n->value))) return;
    if (windowFields(window)->controls != d) return;  // the window closed meanwhile
    n = next;
  }
}
