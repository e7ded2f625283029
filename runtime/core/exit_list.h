// The exit list: runtime objects that must be torn down before the process
// ends (open serial ports, sockets, players...). Their owners add them when
// they come to life and remove them in their destructor hook.
#pragma once
#include "core/objects.h"

namespace qx::exitlist {

void add(QxObject* o);     // at the head; the list holds no count
void remove(QxObject* o);  // not on the list: nothing happens
bool contains(const QxObject* o);
// Destroys the object at the head until the list is empty, whatever their
// counts. An object whose destructor forgets to remove it is removed first.
void teardown();

}  // namespace qx::exitlist
