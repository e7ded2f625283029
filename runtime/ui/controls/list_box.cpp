// Listbox: the control object's fields (font, flags, column settings,
// InitialValue), its property and method entry points over the list pane's
// rows, and the events the pane raises. Without a pane the row accessors
// give 0, -1 or "" and ignore writes; rows out of range raise
// OutOfBoundsException, columns outside 0 ... 63 are refused.
#include "ui/controls/list_box.h"

#include <algorithm>
#include <cstddef>

#include "core/events.h"
#include "core/library_raise.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/captioned_control.h"
#include "ui/controls/list_columns.h"
#include "ui/controls/list_pane.h"
#include "ui/controls/list_source.h"
#include "ui/controls/action_parts.h"
#include "ui/controls/value_parts.h"
#include "ui/handler_guard.h"
#include "ui/notification_receivers.h"

namespace qx::ui::listbox {
namespace {

using list::ListPane;

#pragma pack(push, 1)
// Packed instance of the Listbox class. The property rows below use several of these offsets as
// literal numbers and the static_asserts pin them, so moving a field means changing those rows
// too.
struct Fields {
  ControlFields common;
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  // raiseChange passes this byte's offset to guarded as the flag for the Change call and its
  // notifications.
  uint8_t inChange;
  uint8_t hierarchical, enableDrag, hasHeading, extraPixel, useFocusRing;
  uint8_t unused103;
  // Nonzero means the list allows multiple selection (see multipleSelection).
  int32_t selectionType;
  int32_t columnCount;
  // The ColumnWidths text as set. computeWidths derives the pixel widths in widths from it, from
  // the pane's width and from the column count.
  QxString* columnWidthsText;
  // One entry per possible column: 64, because offsets 116 to 244 hold 128 bytes of int16_t.
  int16_t widths[list::kMaxColumns];
  // Index of the row made by the latest AddRow, AddParent or InsertRow.
  int32_t lastIndex;
  // Holds the text only until the pane exists; createPane loads it into rows and then releases it.
  QxString* initialValue;
  // The bound source, held by the list; null when unbound, which is what bound tests.
  QxObject* boundSource;
  // Receiver and provider lists. Accessors below hand them out by reference so the receivers and
  // value_parts helpers can change them in place.
  void* selectionReceivers;
  void* selectionProviders;
  void* gotFocusReceivers;
  void* lostFocusReceivers;
  void* columnProviders;
  // Pads the instance to the 332 bytes asserted below.
  uint8_t reserved[56];
};
#pragma pack(pop)
// The literal offsets in kProperties (98, 99, 100, 102, 104 and 248) depend on these asserts.
static_assert(offsetof(Fields, textFont) == 88);
static_assert(offsetof(Fields, inChange) == 97);
static_assert(offsetof(Fields, hierarchical) == 98);
static_assert(offsetof(Fields, hasHeading) == 100);
static_assert(offsetof(Fields, selectionType) == 104);
static_assert(offsetof(Fields, columnCount) == 108);
static_assert(offsetof(Fields, columnWidthsText) == 112);
static_assert(offsetof(Fields, widths) == 116);
static_assert(offsetof(Fields, lastIndex) == 244);
static_assert(offsetof(Fields, initialValue) == 248);
static_assert(sizeof(Fields) == 332, "the Listbox class's instance size");

constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};

// The enumerators index gEvents, so both must keep the same order and length.
enum Event { Change, DoubleClick, KeyDown, EnableMenuItems, ExpandRow, CollapseRow, SortColumn, CellAction, GotFocus,
             LostFocus };
// The table is left writable; each row's declaration starts null here and is what decl returns.
QxEventRow gEvents[] = {
    {0, "Change", "", "", 701, nullptr},
    {0, "DoubleClick", "", "", 1001, nullptr},
    {0, "KeyDown", "Key As String", "Boolean", 401, nullptr},
    {0, "EnableMenuItems", "", "", 0, nullptr},
    {0, "ExpandRow", "Row As Integer", "", 0, nullptr},
    {0, "CollapseRow", "Row As Integer", "", 0, nullptr},
    {0, "SortColumn", "Column As Integer", "Boolean", 0, nullptr},
    {0, "CellAction", "Row As Integer, Column As Integer", "", 0, nullptr},
    {0, "GotFocus", "", "", 1004, nullptr},
    {0, "LostFocus", "", "", 1005, nullptr},
};
const QxEventDecl* decl(Event e) { return gEvents[e].declaration; }

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

const PaneClass kPaneClass = {platform::WidgetKind::SelfDrawn, nullptr, nullptr, nullptr, false};

}  // namespace

// The cast holds because createPane makes a ListPane for this class; the result is null while the
// list has no pane.
ListPane* paneOf(QxObject* o) { return static_cast<ListPane*>(F(o)->common.pane); }

// Clamped on read too: for example, a stored 0 reads as 1 and a stored 100 reads as 63.
int32_t columnCount(QxObject* o) { return std::clamp(F(o)->columnCount, 1, 63); }
const int16_t* columnWidths(QxObject* o) { return F(o)->widths; }
bool multipleSelection(QxObject* o) { return F(o)->selectionType != 0; }
platform::FontChoice font(QxObject* o, std::string& faceStorage) { return fontChoice(o, kFont, faceStorage); }

// The selection changed: Change, then the selection receivers and the
// selection providers' receivers, all inside the guard.
void raiseChange(QxObject* o) {
  // The Change event comes first, then the selection notification receivers, then the selection
  // and column providers, all under the inChange guard.
  guarded(o, offsetof(Fields, inChange), [o] {
    qx::events::raise(o, decl(Change), 0);
    receivers::notify(F(o)->selectionReceivers, qx::runtime_classes::Id::ListSelectionNotificationReceiver,
                      "SelectionChanged");
    value_parts::changed(F(o)->selectionProviders);
    value_parts::changed(F(o)->columnProviders);
  });
}
// Column providers report the first selected row, so only an edit in that row changes what they
// give, and only for that column.
void cellChanged(QxObject* o, int32_t row, int32_t column) {
  if (paneOf(o) && row == paneOf(o)->rows.firstSelected()) value_parts::changed(F(o)->columnProviders, column);
}
// These return references so that list_binding and the notifier helpers can attach, detach and
// clear entries in place.
void*& selectionReceivers(QxObject* o) { return F(o)->selectionReceivers; }
void*& selectionProviders(QxObject* o) { return F(o)->selectionProviders; }
void*& columnProviders(QxObject* o) { return F(o)->columnProviders; }
QxObject*& boundSource(QxObject* o) { return F(o)->boundSource; }
bool bound(QxObject* o) { return F(o)->boundSource != nullptr; }
void raiseDoubleClick(QxObject* o) { qx::events::raise(o, decl(DoubleClick), 0); }
// KeyDown and SortColumn return the handler's Boolean answer to the pane.
bool raiseKeyDown(QxObject* o, QxString* key) { return qx::events::raiseBoolean(o, decl(KeyDown), key); }
void raiseExpandRow(QxObject* o, int32_t row) { qx::events::raise(o, decl(ExpandRow), 0, row); }
void raiseCollapseRow(QxObject* o, int32_t row) { qx::events::raise(o, decl(CollapseRow), 0, row); }
bool raiseSortColumn(QxObject* o, int32_t column) { return qx::events::raiseBoolean(o, decl(SortColumn), column); }
void raiseCellAction(QxObject* o, int32_t row, int32_t column) { qx::events::raise(o, decl(CellAction), 0, row, column); }
// The focus event is raised first, then the matching action receivers are told to PerformAction.
void raiseFocus(QxObject* o, bool got) {
  qx::events::raise(o, decl(got ? GotFocus : LostFocus), 0);
  receivers::notify(focusList(o, got), qx::runtime_classes::Id::ActionNotificationReceiver, "PerformAction");
}
void*& focusList(QxObject* o, bool got) { return got ? F(o)->gotFocusReceivers : F(o)->lostFocusReceivers; }

namespace {

// Needs the pane's width, so before a pane exists it does nothing. createPane calls it again so
// that settings made earlier take effect, then the pane is laid out anew.
void computeWidths(QxObject* o) {
  ListPane* p = paneOf(o);
  if (!p) return;
  list::columnWidths(p->bounds().width(), columnCount(o), F(o)->columnWidthsText, F(o)->widths);
  p->layoutChanged();
}

// InitialValue: lines at CR, fields at TAB; with HasHeading the first line
// gives the headings, otherwise a line's first field adds a row and the
// others fill its cells.
void loadInitialValue(QxObject* o, ListPane* p) {
  const char* s = qx::strings::text(F(o)->initialValue);
  int32_t n = qx::strings::length(F(o)->initialValue), line = 0;
  // Example without a heading: "a\tb\rc" gives row 0 with cells "a" and "b", then row 1 with "c".
  // A trailing CR adds no row because start then reaches n, but an empty line adds a row whose
  // first cell is "".
  for (int32_t start = 0; start < n; line++) {
    int32_t end = start;
    while (end < n && s[end] != '\r') end++;
    int32_t row = -1, field = 0;
    // Using a <= end lets a line that ends in a TAB give one last, empty field.
    for (int32_t a = start; a <= end; field++) {
      int32_t b = a;
      while (b < end && s[b] != '\t') b++;
      QxString* text = qx::strings::make(s + a, b - a);
      if (F(o)->hasHeading && line == 0) {
        // The swap moves the new text into the heading and the old heading into text, so the
        // unlock below releases the old heading; a field past the last column leaves the new text
        // to be released instead.
        if (field < list::kMaxColumns) std::swap(p->headings[field], text);
      } else if (field == 0) {
        // Rows are appended at the end; the returned index receives the line's remaining fields.
        row = p->rows.insert(p->rows.count(), text, list::kPlain, 0);
      } else if (field < list::kMaxColumns) {
        p->rows.setText(row, field, text);
      }
      RuntimeUnlockString(text);
      a = b + 1;
    }
    start = end + 1;
  }
  p->rowsChanged();
}

int32_t createPane(QxObject* o) {
  ListPane* p = Pane::make<ListPane>(o, &kPaneClass);
  // If no pane is made, InitialValue and the widths are left as they are.
  if (!p) return 0;
  // Hierarchical and HasHeading are copied into the pane once, at creation.
  p->hierarchical = F(o)->hierarchical;
  p->hasHeading = F(o)->hasHeading;
  loadInitialValue(o, p);
  // Cleared once loaded, so the rows are not loaded a second time from the same text.
  replaceString(o, offsetof(Fields, initialValue), nullptr);
  computeWidths(o);
  return 0;
}

void destroyListbox(QxObject* o, QxClass*) {
  replaceString(o, offsetof(Fields, textFont), nullptr);
  replaceString(o, offsetof(Fields, columnWidthsText), nullptr);
  replaceString(o, offsetof(Fields, initialValue), nullptr);
  // Releases the source and nulls the field, so bound reads false afterwards.
  qx::objects::release(F(o)->boundSource);
  F(o)->boundSource = nullptr;
  receivers::clear(F(o)->selectionReceivers);
  value_parts::detachAll(F(o)->selectionProviders);
  value_parts::detachAll(F(o)->columnProviders);
  receivers::clear(F(o)->gotFocusReceivers);
  receivers::clear(F(o)->lostFocusReceivers);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

// The pane when row is one of its rows; raises OutOfBounds for other rows
// of a list with a pane.
ListPane* paneWithRow(QxObject* o, int32_t row) {
  // Without a pane nothing is raised; callers then give 0, -1 or nil, as the class's rule for
  // pane-less lists requires.
  ListPane* p = paneOf(o);
  if (!p) return nullptr;
  if (p->rows.valid(row)) return p;
  qx::library::raiseOutOfBounds();
  return nullptr;
}

bool validColumn(int32_t column) { return column >= 0 && column < list::kMaxColumns; }

}  // namespace qx::ui::listbox

using qx::ui::listbox::bound;
using qx::ui::listbox::F;
using qx::ui::listbox::paneOf;
using qx::ui::listbox::paneWithRow;
using qx::ui::listbox::validColumn;
namespace list = qx::ui::list;

extern "C" int32_t listCountGetter(QxObject* o, int32_t) {
  if (!paneOf(o)) return 0;
  // Both branches need a pane, so a bound list without one reads 0.
  return bound(o) ? qx::ui::list_source::count(F(o)->boundSource) : paneOf(o)->rows.count();
}
extern "C" int32_t listSelectionGetter(QxObject* o, int32_t) {
  // Gives the first selected row, so with several rows selected the lowest one is reported.
  return paneOf(o) ? paneOf(o)->rows.firstSelected() : -1;
}
extern "C" void listSelectionSetter(QxObject* o, int32_t, int32_t row) {
  if (paneOf(o)) paneOf(o)->selectOnly(row);
}
extern "C" int32_t listSelCountGetter(QxObject* o, int32_t) { return paneOf(o) ? paneOf(o)->rows.selectedCount() : 0; }
extern "C" QxString* listTextGetter(QxObject* o, int32_t) {
  // This is -1 when there is no pane, so paneOf is never dereferenced below in that case.
  int32_t row = listSelectionGetter(o, 0);
  if (row < 0) return nullptr;
  return bound(o) ? qx::ui::list_source::cell(F(o)->boundSource, row, 0) : paneOf(o)->rows.text(row, 0);
}
extern "C" void listTextSetter(QxObject* o, int32_t, QxString* s) {
  int32_t row = listSelectionGetter(o, 0);
  // Ignored for a bound list, whose text comes from its source, and when no row is selected.
  if (row < 0 || bound(o)) return;
  paneOf(o)->rows.setText(row, 0, s);
  paneOf(o)->redrawRow(row);
  // Tells the column providers that column 0 of the row may have changed.
  qx::ui::listbox::cellChanged(o, row, 0);
}
extern "C" int32_t listColumnCountGetter(QxObject* o, int32_t) { return qx::ui::listbox::columnCount(o); }
extern "C" void listColumnCountSetter(QxObject* o, int32_t, int32_t n) {
  // Clamped before it is stored, then the pixel widths are recomputed for the new count.
  F(o)->columnCount = std::clamp(n, 1, 63);
  qx::ui::listbox::computeWidths(o);
}
extern "C" QxString* listColumnWidthsGetter(QxObject* o, int32_t) { return qx::strings::retain(F(o)->columnWidthsText); }
extern "C" void listColumnWidthsSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::replaceString(o, offsetof(qx::ui::listbox::Fields, columnWidthsText), s);
  qx::ui::listbox::computeWidths(o);
}
extern "C" int32_t listLastIndexGetter(QxObject* o, int32_t) { return F(o)->lastIndex; }
// Only the low byte of the Boolean counts: 256 stores False and 257 stores True.
extern "C" void listEnableDragSetter(QxObject* o, int32_t, int32_t v) { F(o)->enableDrag = (v & 0xFF) != 0; }
extern "C" int32_t listHeadingIndexGetter(QxObject* o, int32_t) { return paneOf(o) ? paneOf(o)->sortColumn : -1; }
extern "C" void listHeadingIndexSetter(QxObject* o, int32_t, int32_t column) {
  if (paneOf(o)) paneOf(o)->sortColumn = column;
}
QX_FONT_ACCESSORS(list, qx::ui::listbox::kFont)

// Rows. A bound list is read through its source and not edited.
extern "C" QxString* listGetCell(QxObject* o, int32_t row, int32_t column);
extern "C" void listSetCell(QxObject* o, int32_t row, int32_t column, QxString* s);
namespace {
// Null for a bound list, so the row-editing methods below do nothing on it and raise nothing.
list::ListPane* editablePane(QxObject* o) { return bound(o) ? nullptr : paneOf(o); }
// A bound list gets null with no exception, even for a row outside the list; an unbound list
// raises for such a row.
list::ListPane* editablePaneWithRow(QxObject* o, int32_t row) { return bound(o) ? nullptr : paneWithRow(o, row); }

// The text of a cell of a bound list; rows outside the source's raise.
QxString* boundCell(QxObject* o, int32_t row, int32_t column) {
  // The row is checked against the source's own count, not against the mirrored rows.
  QxObject* source = F(o)->boundSource;
  if (row < 0 || row >= qx::ui::list_source::count(source)) {
    qx::library::raiseOutOfBounds();
    return nullptr;
  }
  return qx::ui::list_source::cell(source, row, column);
}
}  // namespace

extern "C" void RuntimeListEmpty(QxObject* o) {
  if (auto* p = editablePane(o)) p->removeAll();
}
extern "C" void RuntimeListAddRow(QxObject* o, QxString* s) {
  // LastIndex takes the index that the pane reports for the new row.
  if (auto* p = editablePane(o)) F(o)->lastIndex = p->addRow(s, list::kPlain);
}
extern "C" void RuntimeListAddParent(QxObject* o, QxString* s) {
  if (auto* p = editablePane(o)) F(o)->lastIndex = p->addRow(s, list::kCollapsed);
}
extern "C" void RuntimeListInsertRow(QxObject* o, int32_t row, QxString* s) {
  if (auto* p = editablePane(o)) F(o)->lastIndex = p->insertRow(row, s);
}
extern "C" void RuntimeRemoveRow(QxObject* o, int32_t row) {
  if (auto* p = editablePaneWithRow(o, row)) p->removeRow(row);
}
extern "C" QxString* RuntimeGetRow(QxObject* o, int32_t row) { return listGetCell(o, row, 0); }
extern "C" void RuntimeSetRow(QxObject* o, int32_t row, QxString* s) { listSetCell(o, row, 0, s); }
extern "C" QxString* listGetCell(QxObject* o, int32_t row, int32_t column) {
  // A bound list checks the column first, so a bad column gives nil without raising. An unbound
  // list checks the row first and raises for a bad row whatever the column.
  if (paneOf(o) && bound(o)) return validColumn(column) ? boundCell(o, row, column) : nullptr;
  auto* p = paneWithRow(o, row);
  return p && validColumn(column) ? p->rows.text(row, column) : nullptr;
}
extern "C" void listSetCell(QxObject* o, int32_t row, int32_t column, QxString* s) {
  auto* p = editablePaneWithRow(o, row);
  if (!p || !validColumn(column)) return;
  p->rows.setText(row, column, s);
  p->redrawRow(row);
  qx::ui::listbox::cellChanged(o, row, column);
}

namespace {

// A cell with no stored data, or a row or column that is not valid, reads 0.
int32_t cellStyle(QxObject* o, int32_t row, int32_t column, uint8_t bit) {
  auto* p = paneWithRow(o, row);
  const list::Cell* c = p && validColumn(column) ? p->rows.cell(row, column) : nullptr;
  return c && (c->style & bit) ? 1 : 0;
}

void setCellStyle(QxObject* o, int32_t row, int32_t column, uint8_t bit, int32_t v) {
  auto* p = paneWithRow(o, row);
  if (!p || !validColumn(column)) return;
  // cellFor yields a cell that can be written, where cell may give null.
  list::Cell& c = p->rows.cellFor(row, column);
  uint8_t style = (v & 0xFF) ? c.style | bit : c.style & ~bit;
  // No redraw when the bit already has the requested value.
  if (style == c.style) return;
  c.style = style;
  p->redrawRow(row);
}

}  // namespace

// Generates the listGetCellName and listSetCellName pairs for one style bit.
#define LIST_CELL_STYLE(Name, bit)                                                                           \
  extern "C" int32_t listGetCell##Name(QxObject* o, int32_t r, int32_t c) { return cellStyle(o, r, c, bit); } \
  extern "C" void listSetCell##Name(QxObject* o, int32_t r, int32_t c, int32_t v) { setCellStyle(o, r, c, bit, v); }
// Style, check and type accessors use paneWithRow rather than the editable forms, so they also
// work on a bound list's mirrored rows.
LIST_CELL_STYLE(Bold, list::kBold)
LIST_CELL_STYLE(Italic, list::kItalic)
LIST_CELL_STYLE(Underline, list::kUnderline)
#undef LIST_CELL_STYLE

extern "C" int32_t listCellCheckGetter(QxObject* o, int32_t row, int32_t column) {
  auto* p = paneWithRow(o, row);
  const list::Cell* c = p && validColumn(column) ? p->rows.cell(row, column) : nullptr;
  return c ? c->check : 0;
}
extern "C" void listCellCheckSetter(QxObject* o, int32_t row, int32_t column, int32_t v) {
  auto* p = paneWithRow(o, row);
  if (!p || !validColumn(column)) return;
  p->rows.cellFor(row, column).check = (v & 0xFF) != 0;
  p->redrawRow(row);
}
extern "C" int32_t listCellTypeGetter(QxObject* o, int32_t row, int32_t column) {
  auto* p = paneWithRow(o, row);
  const list::Cell* c = p && validColumn(column) ? p->rows.cell(row, column) : nullptr;
  return c ? c->type : 0;
}
extern "C" void listCellTypeSetter(QxObject* o, int32_t row, int32_t column, int32_t v) {
  auto* p = paneWithRow(o, row);
  if (!p || !validColumn(column)) return;
  // Only the low 8 bits are kept: for example, 257 is stored as 1.
  p->rows.cellFor(row, column).type = static_cast<uint8_t>(v);
  p->redrawRow(row);
}
extern "C" int32_t listColumnTypeGetter(QxObject* o, int32_t column) {
  return paneOf(o) && validColumn(column) ? paneOf(o)->columnTypes[column] : 0;
}
extern "C" void listColumnTypeSetter(QxObject* o, int32_t column, int32_t v) {
  if (!paneOf(o) || !validColumn(column)) return;
  paneOf(o)->columnTypes[column] = static_cast<uint8_t>(v);
  // The type applies to a whole column, so the pane is laid out again instead of redrawing one
  // row.
  paneOf(o)->layoutChanged();
}
extern "C" QxString* listGetHeading(QxObject* o, int32_t column) {
  // The caller receives its own retained reference.
  return paneOf(o) && validColumn(column) ? qx::strings::retain(paneOf(o)->headings[column]) : nullptr;
}
extern "C" void listSetHeading(QxObject* o, int32_t column, QxString* s) {
  if (!paneOf(o) || !validColumn(column)) return;
  QxString*& h = paneOf(o)->headings[column];
  QxString* old = h;
  // The new string is retained before the old one is released, so setting a heading to its current
  // string does not free it first.
  h = qx::strings::retain(s);
  RuntimeUnlockString(old);
  // Headings are drawn only with HasHeading, so only then is a repaint needed.
  if (paneOf(o)->hasHeading) paneOf(o)->invalidate();
}
extern "C" QxObject* listGetRowPicture(QxObject* o, int32_t row) {
  auto* p = paneWithRow(o, row);
  // A row's picture is kept on its column 0 cell.
  const list::Cell* c = p ? p->rows.cell(row, 0) : nullptr;
  if (!c) return nullptr;
  // Retained so the caller receives its own reference.
  qx::objects::retain(c->picture);
  return c->picture;
}
extern "C" void listSetRowPicture(QxObject* o, int32_t row, QxObject* picture) {
  if (auto* p = paneWithRow(o, row)) {
    p->rows.setPicture(row, picture);
    p->redrawRow(row);
  }
}
// Rows outside the list are not selected and cannot be.
extern "C" int32_t listGetSelected(QxObject* o, int32_t row) { return paneOf(o) && paneOf(o)->rows.selected(row); }
extern "C" void listSetSelected(QxObject* o, int32_t row, int32_t v) {
  if (paneOf(o)) paneOf(o)->setSelected(row, (v & 0xFF) != 0);
}
extern "C" int32_t listGetExpanded(QxObject* o, int32_t row) {
  auto* p = paneOf(o);
  // Reads the row's kind in any list, but the setter below changes it only when the list is
  // hierarchical.
  return p && p->rows.valid(row) && p->rows.at(row).kind == list::kExpanded;
}
extern "C" void listSetExpanded(QxObject* o, int32_t row, int32_t v) {
  auto* p = paneOf(o);
  if (p && p->hierarchical && p->rows.valid(row)) p->setExpanded(row, (v & 0xFF) != 0);
}

// The binding interface: a selection notifier, the selection provider
// part (the selected row's first cell) and the focus action parts.
extern "C" void listAddLSNR(QxObject* o, QxObject* receiver) {
  // SelectionChanged reaches these receivers from raiseChange.
  qx::ui::receivers::add(qx::ui::listbox::selectionReceivers(o), receiver);
}
extern "C" void listRemoveLSNR(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::remove(qx::ui::listbox::selectionReceivers(o), receiver);
}

namespace qx::ui::listbox {
namespace {
// These go through the Text and ListIndex getters, so a bound list reads its source and a list
// without a pane reads nothing.
QxString* selectedText(QxObject* o, int32_t) { return listTextGetter(o, 0); }
bool rowSelected(QxObject* o, int32_t) { return listSelectionGetter(o, 0) >= 0; }
const value_parts::Source kSelectionSource = {selectedText, rowSelected};
}  // namespace
}  // namespace qx::ui::listbox

extern "C" QxObject* listGetBoundPart(QxObject* o, QxString* name) {
  // Part names are tried in order: column parts first, then getSelectionProvider, and any other
  // name is passed to the focus action parts.
  if (QxObject* column = qx::ui::listbox::columnPart(o, name)) return column;
  if (!qx::strings::keywordEqualsC(name, "getSelectionProvider"))
    return qx::ui::action_parts::boundPart(o, qx::runtime_classes::Id::SysListboxAction, name, "gotFocusAction",
                                           "lostFocusAction");
  // The provider joins selectionProviders, so raiseChange and settle can tell it that the
  // selection changed.
  return qx::ui::value_parts::make(qx::runtime_classes::Id::ListSelectionProvider, o,
                                   &qx::ui::listbox::kSelectionSource, qx::ui::listbox::selectionProviders(o));
}

extern "C" {
// Defined in list_binding.cpp; declared here so the method rows can take their addresses.
void listBindList(QxObject* o, QxObject* source);
void listDataInsertedRow(QxObject* o, int32_t row);
void listDataRemovedRow(QxObject* o, int32_t row);
void listDataReload(QxObject* o);
}

namespace qx::ui::listbox {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("addListSelectionNotificationReceiver", ACC(listAddLSNR)),
    qx::classes::methodRow("removeListSelectionNotificationReceiver", ACC(listRemoveLSNR)),
    qx::classes::methodRow("getBoundPart", ACC(listGetBoundPart)),
    qx::classes::methodRow("BindList", ACC(listBindList)),
    qx::classes::methodRow("listDataInsertedRow", ACC(listDataInsertedRow)),
    qx::classes::methodRow("listDataRemovedRow", ACC(listDataRemovedRow)),
    qx::classes::methodRow("listDataReload", ACC(listDataReload)),
};
// Rows with offset 0 use their own accessors; rows with a nonzero offset use the generic pane
// accessors on the field at that offset. A null setter makes the property read-only.
const QxPropertyRow kProperties[] = {
    {0, "ListCount", "Integer", ACC(listCountGetter), nullptr, 0},
    {0, "ListIndex", "Integer", ACC(listSelectionGetter), ACC(listSelectionSetter), 0},
    {0, "Text", "String", ACC(listTextGetter), ACC(listTextSetter), 0},
    {0, "ColumnCount", "Integer", ACC(listColumnCountGetter), ACC(listColumnCountSetter), 0},
    {0, "ColumnWidths", "String", ACC(listColumnWidthsGetter), ACC(listColumnWidthsSetter), 0},
    {0, "Hierarchical", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 98},
    {0, "LastIndex", "Integer", ACC(listLastIndexGetter), nullptr, 0},
    {0, "EnableDrag", "Boolean", ACC(paneBoolGetter), ACC(listEnableDragSetter), 99},
    {0, "SelectionType", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), 104},
    {0, "SelCount", "Integer", ACC(listSelCountGetter), nullptr, 0},
    {0, "InitialValue", "String", ACC(paneStringGetter), ACC(paneStringSetter), 248},
    {0, "HasHeading", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 100},
    {0, "UseFocusRing", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 102},
    {0, "HeadingIndex", "Integer", ACC(listHeadingIndexGetter), ACC(listHeadingIndexSetter), 0},
    QX_FONT_PROPERTY_ROWS(list),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::listbox

// No constructor entry. destroyListbox releases the strings, the source and the receiver and
// provider lists.
extern const QxClassBehaviour qxClass_Listbox = {
    nullptr, qx::ui::listbox::destroyListbox, QX_ROWS(qx::ui::listbox::kProperties), QX_ROWS(qx::ui::listbox::kMethods),
    QX_ROWS(qx::ui::listbox::gEvents), QX_ROWS(qx::ui::listbox::kHandlers),
};
