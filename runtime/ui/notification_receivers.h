// The receivers that controls and their binding parts notify: an object
// implementing one of the runtime's notification interfaces, listed in a
// word of the control object and called by the method's name.
#pragma once
#include "core/objects.h"
#include "core/runtime_classes.h"

namespace qx::ui::receivers {

// The list lives in a pointer field of an object (null while empty). Each
// receiver is held with one reference and listed once.
void add(void*& list, QxObject* receiver);
void remove(void*& list, QxObject* receiver);
void clear(void*& list);
bool contains(void* list, const QxObject* receiver);

// Calls method (of interface iface) on every receiver, in the order they
// were added. The receivers of the moment are called: one added or removed
// by a call is seen at the next notification.
void notify(void* list, qx::runtime_classes::Id iface, const char* method);

}  // namespace qx::ui::receivers
