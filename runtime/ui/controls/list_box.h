// What a list box's pane asks of its Listbox control: the settings kept in
// the control object and the events it raises.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_ui.h"

namespace qx::ui::listbox {

int32_t columnCount(QxObject* o);
const int16_t* columnWidths(QxObject* o);
bool multipleSelection(QxObject* o);
platform::FontChoice font(QxObject* o, std::string& faceStorage);

// Change, guarded so that a change made by its handler raises no second one.
void raiseChange(QxObject* o);
void raiseDoubleClick(QxObject* o);
bool raiseKeyDown(QxObject* o, QxString* key);
void raiseExpandRow(QxObject* o, int32_t row);
void raiseCollapseRow(QxObject* o, int32_t row);
bool raiseSortColumn(QxObject* o, int32_t column);
void raiseCellAction(QxObject* o, int32_t row, int32_t column);
void raiseFocus(QxObject* o, bool got);

}  // namespace qx::ui::listbox
