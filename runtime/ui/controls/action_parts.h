// The action parts of check boxes and radio buttons: the binding objects
// that getBoundPart("getCheckedAction" / "getUncheckedAction") hands out.
// A part holds its control; receivers added to it go to the control's
// checked-action or unchecked-action list.
#pragma once
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

namespace qx::ui::action_parts {

// The control's receiver list that a part of it fills.
using ListOf = void*& (*)(QxObject* control, bool checked);

// A new part of class partClass for the control when name is one of the
// two part names (ignoring case), else nil.
QxObject* boundPart(QxObject* control, qx::runtime_classes::Id partClass, QxString* name);

}  // namespace qx::ui::action_parts

namespace qx::ui::checkbox {
void*& actionList(QxObject* control, bool checked);
}
namespace qx::ui::radio {
void*& actionList(QxObject* control, bool checked);
}
