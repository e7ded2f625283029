// The action parts of check boxes, radio buttons and lists: the binding
// objects that getBoundPart hands out for "getCheckedAction" and
// "getUncheckedAction" (check boxes, radio buttons) or "gotFocusAction" and
// "lostFocusAction" (lists). A part holds its control; receivers added to it
// go to the control's list for the first name or for the second.
#pragma once
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

namespace qx::ui::action_parts {

// The control's receiver list that a part of it fills.
using ListOf = void*& (*)(QxObject* control, bool checked);

// A new part of class partClass for the control when name is first or
// second (ignoring case), else nil.
QxObject* boundPart(QxObject* control, qx::runtime_classes::Id partClass, QxString* name, const char* first,
                    const char* second);

}  // namespace qx::ui::action_parts

namespace qx::ui::checkbox {
void*& actionList(QxObject* control, bool checked);
}
namespace qx::ui::radio {
void*& actionList(QxObject* control, bool checked);
}
namespace qx::ui::listbox {
void*& focusList(QxObject* control, bool got);
}
