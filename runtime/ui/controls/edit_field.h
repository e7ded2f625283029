// What other parts of the runtime ask of an edit field: its text, and the
// Edit menu's commands performed through the field that has the focus.
#pragma once
#include "core/class_descriptor.h"
#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_ui.h"

namespace qx::ui::edit {

bool isEditField(const QxObject* o);

// Text as the Text property gives and takes it (the setter raises
// TextChange when the field has a pane).
QxString* text(QxObject* o);
void setText(QxObject* o, QxString* s);

// The native text area of a multi-line or styled field that has a pane,
// where its selection styles live; null otherwise.
platform::NativeWidget* styledArea(QxObject* o);

// Which Edit menu commands the field allows now.
struct MenuAbilities {
  bool cut = false, copy = false, paste = false, clear = false;
};
MenuAbilities menuAbilities(QxObject* o);
// Cut, Copy, Paste or Clear on the field's selection; Cut and Clear raise
// TextChange and SelChange (a paste raises them when its text arrives).
void performCommand(QxObject* o, platform::EditCommand c);
// The field's EnableMenuItems event, raised while it has the focus and the
// menus are enabled.
const QxEventDecl* enableMenuItemsEvent();
// Makes the focused edit field take part in menu enabling and dispatch.
void serveMenus();

}  // namespace qx::ui::edit
