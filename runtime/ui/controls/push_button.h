// PushButton as the window's key handling sees it.
#pragma once
#include "core/objects.h"

namespace qx::ui::button {

bool isDefault(QxObject* button);
bool isCancel(QxObject* button);
// A click: raises the button's Action.
void press(QxObject* button);

}  // namespace qx::ui::button
