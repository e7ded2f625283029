// The control dictionary of a window on the runtime's name dictionary, the
// control entry points that read it, and the control definition records.
#include "ui/control_dictionary.h"

#include <cstdio>

#include "ui/control_object.h"

namespace qx::ui {

// Returns a new string reference that the caller must unlock, even outside arrays, where the name
// itself is retained. For example, name "Button" with index 3 gives "Button$3". Sixteen bytes hold
// "$" plus any int32, whose longest form has eleven characters.
QxString* controlKey(const QxString* name, int32_t index) {
  if (index == kNotInArray) return qx::strings::retain(const_cast<QxString*>(name));
  char suffix[16];
  int n = std::snprintf(suffix, sizeof suffix, "$%d", index);
  QxString* tail = qx::strings::make(suffix, n);
  QxString* key = qx::strings::concat(const_cast<QxString*>(name), tail);
  RuntimeUnlockString(tail);
  return key;
}

void createControlDictionary(QxObject* window) {
  if (!windowFields(window)->controls) windowFields(window)->controls = qx::dictionary::create();
}

// The control is retained before the old entry is released. That way, filing the control already
// stored under this key never drops its last reference in between.
void fileControl(QxObject* window, const QxString* key, QxObject* control) {
  qx::dictionary::Dictionary* d = windowFields(window)->controls;
  if (!d) return;
  auto old = reinterpret_cast<QxObject*>(qx::dictionary::lookup(d, key));
  qx::objects::retain(control);
  qx::dictionary::insert(d, const_cast<QxString*>(key), reinterpret_cast<uint32_t>(control));
  qx::objects::release(old);
}

QxObject* findControl(QxObject* window, const QxString* key) {
  if (!window || !isWindow(window) || !windowFields(window)->controls) return nullptr;
  return reinterpret_cast<QxObject*>(qx::dictionary::lookup(windowFields(window)->controls, key));
}

// The window's field is cleared before any release. forEachEntry then stops, because it sees
// controls change, and findControl returns nil while release handlers run.
void releaseControls(QxObject* window) {
  qx::dictionary::Dictionary* d = windowFields(window)->controls;
  if (!d) return;
  windowFields(window)->controls = nullptr;
  for (qx::dictionary::Node* n = d->first; n; n = n->nextInOrder) qx::objects::release(reinterpret_cast<QxObject*>(n->value));
  qx::dictionary::destroy(d);
}

// Walks the record list from the window's head and returns the first record whose name matches, or
// nil.
ControlRecord* findRecord(QxObject* window, const QxString* name) {
  for (ControlRecord* r = windowFields(window)->records; r; r = r->next)
    if (qx::strings::keywordEquals(r->name, name)) return r;
  return nullptr;
}

// The list is detached from the window before it is freed. Each record owns its name, its 2 *
// pairCount key and value strings, and the pairs array.
void freeControlRecords(QxObject* window) {
  ControlRecord* r = windowFields(window)->records;
  windowFields(window)->records = nullptr;
  while (r) {
    ControlRecord* next = r->next;
    for (int32_t i = 0; i < 2 * r->pairCount; i++) RuntimeUnlockString(r->pairs[i]);
    delete[] r->pairs;
    RuntimeUnlockString(r->name);
    delete r;
    r = next;
  }
}

}  // namespace qx::ui

using namespace qx::ui;

// Returns a borrowed pointer, whereas the two Reference entry points below hand the caller a
// retained one.
extern "C" QxObject* RuntimeControlFetch(QxObject* window, QxString* name) { return findControl(window, name); }

extern "C" QxObject* RuntimeControlReference(QxObject* window, QxString* name) {
  QxObject* c = findControl(window, name);
  qx::objects::retain(c);
  return c;
}

// kNotInArray is read as index 0, so the key looked up is "Name$0" rather than the bare name.
extern "C" QxObject* RuntimeControlArrayItemReference(QxObject* window, QxString* name, int32_t index) {
  QxString* key = controlKey(name, index == kNotInArray ? 0 : index);
  QxObject* c = findControl(window, key);
  RuntimeUnlockString(key);
  qx::objects::retain(c);
  return c;
}

// Only entries that are controls are counted, so other objects filed in the dictionary are
// skipped.
extern "C" int32_t windowControlCountGetter(QxObject* window, int32_t) {
  int32_t n = 0;
  if (window && isWindow(window)) forEachEntry(window, [&](QxObject* o) { n += isControl(o); return true; });
  return n;
}

// Returns the i-th control, counting from 0 among controls only, retained for the caller. With i =
// 1, the first control moves i from 1 to 0 without a match, and the second matches. Returning
// false then ends the walk.
extern "C" QxObject* windowControl(QxObject* window, int32_t i) {
  QxObject* found = nullptr;
  if (window && isWindow(window) && i >= 0)
    forEachEntry(window, [&](QxObject* o) {
      if (isControl(o) && i-- == 0) found = o;
      return found == nullptr;
    });
  qx::objects::retain(found);
  return found;
}
