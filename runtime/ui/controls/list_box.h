// What a list box's pane asks of its Listbox control: the settings kept in
// the control object and the events it raises.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_ui.h"

namespace qx::ui::list {
class ListPane;
}

namespace qx::ui::listbox {

list::ListPane* paneOf(QxObject* o);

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

// Bound to a data source (BindList): the rows mirror the source's and are
// not edited by the list itself.
bool bound(QxObject* o);
QxObject*& boundSource(QxObject* o);
// The pane goes with its window: the list lets its source go.
void paneClosing(QxObject* o);

// The per-column value providers ("column0" ... "column63"): the part for
// name, or nil when name is no column part's; cellChanged tells the parts
// of that column when the cell is one of the selected row.
QxObject* columnPart(QxObject* o, QxString* name);
void*& columnProviders(QxObject* o);
void*& selectionProviders(QxObject* o);
void cellChanged(QxObject* o, int32_t row, int32_t column);

}  // namespace qx::ui::listbox
