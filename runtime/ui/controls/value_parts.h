// Value parts: the binding objects over a control's current value that
// getBoundPart hands out (a popup's "RowTagProvider", a list's
// "getSelectionProvider"). A part holds its control, gives the value as a
// String (getString) and whether there is one (dataAvailable), and tells
// its own data receivers ("DataChanged") when the control's value changes.
#pragma once
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"

namespace qx::ui::value_parts {

// What a part reads from its control; argument is the part's own (a
// list's column, for instance).
struct Source {
  QxString* (*text)(QxObject* control, int32_t argument);  // a new reference, or null for ""
  bool (*available)(QxObject* control, int32_t argument);
};

// A new part of class partClass over the control. The control holds the
// parts it made in its word `parts`, so that a part that a binding only
// gave receivers keeps working; a part does not hold its control, which
// lets it go with detachAll when the control goes.
QxObject* make(qx::runtime_classes::Id partClass, QxObject* control, const Source* source, void*& parts,
               int32_t argument = 0);
// The control's value changed: every part notifies its receivers.
void changed(void* parts);
// The value of the parts with that argument changed: they notify theirs.
void changed(void* parts, int32_t argument);
// The control goes: its parts read as empty from now on and are released.
void detachAll(void*& parts);

}  // namespace qx::ui::value_parts
